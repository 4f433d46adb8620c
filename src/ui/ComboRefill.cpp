#include "ComboRefill.h"
#include "ScreenFrame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {
class Refill : public QObject {
public:
    Refill(QComboBox *combo, std::function<void(QComboBox *)> fill) : QObject(combo), m_combo(combo), m_fill(std::move(fill)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // The list (or a menu) closing gives the focus back: the user
            // has not left the box, and a choice may be on its way.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
                return false;
        } else if (event->type() != QEvent::MouseButtonPress) {
            return false;
        }
        if (m_combo->view() && m_combo->view()->isVisible())
            return false;
        refill();
        return false;
    }

private:
    void refill()
    {
        const QString text = m_combo->currentText();
        TryDb([this] { m_fill(m_combo); });
        if (m_combo->currentText() == text)
            return;
        if (m_combo->isEditable()) {
            m_combo->setEditText(text);
            return;
        }
        // A fixed list that no longer offers the value shown keeps it as an
        // entry of its own rather than showing nothing.
        int at = m_combo->findText(text);
        if (at < 0 && !text.isEmpty()) {
            m_combo->addItem(text);
            at = m_combo->count() - 1;
        }
        m_combo->setCurrentIndex(at);
    }

    QComboBox *m_combo;
    std::function<void(QComboBox *)> m_fill;
};
} // namespace

void RefillOnEnter(QComboBox *combo, std::function<void(QComboBox *)> fill)
{
    auto *r = new Refill(combo, std::move(fill));
    combo->installEventFilter(r);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(r);
}
