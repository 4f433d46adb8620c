#pragma once
// What the contract, search and warning suites share: stored documents made
// in a few words, a role with chosen rights, a stand-in for the main
// window's tabs, and choosing in drop-downs as a user does.
#include "admin/WidgetLookup.h"
#include "core/Documents.h"
#include "core/RowValues.h"
#include "support/TestDb.h"
#include "core/DemoData.h"
#include "core/Session.h"
#include "documents/DocumentScreens.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPointer>
#include <memory>

// The start of a suite on the database it was given: Admin logged in on
// `today`, messages recorded, the document screens registered and the
// sample firm stored.
inline void startWithSampleFirm(const QDate &today)
{
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = today;
    Messages::installCoreHook();
    RegisterDocumentScreens();
    DemoData::addSampleFirm(Db::shared(), today);
}

inline QAction *act(QWidget *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a)
        qWarning("no action %s", name);
    return a;
}

// A stored document of `kind` (maker, date, title) with line items of these
// goods codes; returns its number.
inline QString storeDocument(const DocumentKind &kind, const QDate &date, const QString &maker, const QString &title,
                             const QStringList &goods = {}, const QString &client = QStringLiteral("KH0001"))
{
    DocumentSave s;
    s.kind = &kind;
    s.isNew = true;
    s.date = date;
    s.header = {{QStringLiteral("QuoType"), kind.flag == QLatin1String("合同") ? QStringLiteral("销售合同") : QStringLiteral("设备报价")},
                {QStringLiteral("QuoTitle"), title}, {QStringLiteral("BillClientCode"), client},
                {QStringLiteral("QuoDate"), date}, {QStringLiteral("QuoMaker"), maker}};
    for (const QString &g : goods)
        s.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), g}, {QStringLiteral("QuosNumber"), 1.0}});
    return Documents::save(s).code;
}

// The role `role` holds exactly `rights`.
inline void grantRights(const QString &role, const QStringList &rights)
{
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode=?"), {role});
    for (const QString &r : rights)
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode) values (?, ?, 2, ?)"), {role, r, r});
}

// Stands in for the main window: tabs opened by kind, one each, kept here.
struct TabStandIn {
    TabStandIn()
    {
        ScreenRegistry::setTabOpener([this](const ScreenRegistry::TabInfo &info) -> QWidget * {
            if (!tabs.contains(info.kind) || !tabs.value(info.kind))
                tabs.insert(info.kind, ScreenRegistry::createTab(info.kind, nullptr));
            opened << info.kind;
            return tabs.value(info.kind);
        });
    }
    ~TabStandIn()
    {
        ScreenRegistry::setTabOpener({});
        for (QWidget *w : std::as_const(tabs))
            delete w;
    }
    QHash<QString, QPointer<QWidget>> tabs;
    QStringList opened;
};

// Chooses `value` in a drop-down as a user does: entering it fills the list.
inline void chooseIn(QComboBox *combo, const QString &value)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(combo, &in);
    combo->setCurrentIndex(combo->findText(value));
}
