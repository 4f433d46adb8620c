#pragma once
// "系统登录": link list, login date, operator and password, the style menu and
// the link commands. Shown at start and after every "变更操作员".

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TfrmLoginSetPassWord;
class TfrmMain;

class TfrmLogin : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogin(TfrmMain *main, QWidget *parent = nullptr);

    void FitLinks();
    QString selectedLinkCode() const;
    bool selectLink(const QString &code);
    // Fills the operator drop-down from the selected link's LinksOperator.
    void fillOperators();
    // Reads the operators of the selected link's database into the link and
    // the drop-down, silently (the list opened, the window shown again).
    void readOperators();

    // The buttons.
    bool login();
    void newLink();
    void deleteLink();
    void linkProperties();
    bool refreshUsers();

    // Whether a successful login shows the main window maximised.
    void setMaximiseMain(bool on) { m_maximiseMain = on; }
    QMenu *skinMenu() const { return m_skinMenu; }
    void rebuildSkinMenu();

signals:
    void loggedIn();
    // The user closed the login window: the program ends.
    void closedByUser();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareShow();
    void closeSetPasswordDialog();
    void openLinkEditor(const QString &code);
    void askLinkPassword(const QString &code, int mode);

    TfrmMain *m_main;
    bool m_maximiseMain = true;
    bool m_leaving = false;
    bool m_shownBefore = false;
    bool m_popupJustClosed = false;
    QLabel *m_picture;
    QTreeWidget *m_links;
    QDateEdit *m_date;
    QComboBox *m_operator;
    QLineEdit *m_password;
    QToolButton *m_skin;
    QMenu *m_skinMenu;
    QPointer<TfrmLoginSetPassWord> m_setPassword;
};
