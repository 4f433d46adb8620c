/*
 * Builds a screen's print menu and runs the chosen template. FillPrintMenu turns items into
 * actions that hand their mniID to a callback; BuildPrintMenu reads the rows for the screen's
 * printID and wires that callback to PrintTemplate, which prepares the template with the screen's
 * datasets plus the common ones, opens the preview, and shows failures as messages instead of
 * throwing.
 */
#include "PrintMenu.h"
#include "ReportServices.h"
#include "core/DbError.h"
#include "core/PrintMenus.h"
#include "core/ReportData.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSet>

void FillPrintMenu(QMenu *menu, const QList<PrintMenuItem> &items, bool autoKeys, const std::function<void(int mniID)> &onChoose)
{
    menu->clear();
    // Explicit hotkeys are collected before any automatic key is given, so an automatic key never
    // takes a letter that a later item names itself.
    QSet<QChar> used;
    for (const PrintMenuItem &item : items)
        if (!item.hotKey.isEmpty())
            used.insert(item.hotKey.toUpper().at(0));
    // Automatic keys are taken in this order, the first unused one winning; once the pool is used
    // up an item gets no key.
    static const QString pool = QStringLiteral("ABCEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (const PrintMenuItem &item : items) {
        QString caption = item.caption;
        if (!item.hotKey.isEmpty()) {
            caption += QStringLiteral(" &") + item.hotKey;
        } else if (autoKeys) {
            for (const QChar c : pool)
                if (!used.contains(c)) {
                    used.insert(c);
                    caption += QStringLiteral(" &") + c;
                    break;
                }
        }
        QAction *a = menu->addAction(caption);
        a->setObjectName(QStringLiteral("mni%1").arg(item.mniId));
        // The id is copied into the lambda, so each action reports its own item even after `items`
        // is gone.
        QObject::connect(a, &QAction::triggered, menu, [onChoose, id = item.mniId] { onChoose(id); });
    }
}

void BuildPrintMenu(TMPonChick *param, QMenu *menu)
{
    const PrintMenuRows rows = PrintMenus::menu(param->printID());
    // The QPointer lets a choice made after the screen object was deleted do nothing instead of
    // touching freed memory.
    FillPrintMenu(menu, rows.items, rows.autoKeys, [p = QPointer<TMPonChick>(param)](int mniID) {
        if (p)
            PrintTemplate(p, mniID);
    });
}

QString EmptyPrintMenuMessage()
{
    return QStringLiteral("当前没有设置打印模板，请在“报表配置”中添加。");
}

bool PrintTemplate(TMPonChick *param, int mniID)
{
    // Only ReportError and DbError are turned into messages and a false result; any other
    // exception leaves this function.
    try {
        const ReportDocument doc = PrepareMenuTemplate(param->printID(), mniID, param->datasets(), true, ReportData::common());
        ReportServices::showPreview(doc, param->window());
        return true;
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
    } catch (const DbError &e) {
        ReportServices::showError(e.userMessage());
    }
    return false;
}
