// The program's start-up makes it speak Chinese everywhere, whatever the
// desktop's language: the default locale (dates, month names, sizes), Qt's
// own texts, and the size and date columns of the file dialogs.
#include "app/Program.h"
#include "ui/FileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

class TestStartLocale : public QObject {
    Q_OBJECT
private slots:
    void startUpMakesTheLocaleChinese()
    {
        // The tests run under the C locale, as an English desktop would.
        QLocale::setDefault(QLocale::c());
        Program::prepareApplication();
        const QLocale l;
        QCOMPARE(l.language(), QLocale::Chinese);
        QCOMPARE(l.territory(), QLocale::China);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("vantor"));
        const QString date = l.toString(QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QLocale::ShortFormat);
        QVERIFY2(!date.contains(QStringLiteral("Dec")) && date.contains(QStringLiteral("12")), qPrintable(date));
        QCOMPARE(l.formattedDataSize(5), QStringLiteral("5 字节"));
        QCOMPARE(l.monthName(12), QStringLiteral("十二月"));
    }

    void fileDialogsShowSizesAndDatesInChinese()
    {
        Program::prepareApplication();
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        QString size, when;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            auto *view = dlg->findChild<QTreeView *>(QStringLiteral("treeView"));
            QAbstractItemModel *m = view ? view->model() : nullptr;
            // The list fills from a thread: wait for the file to be listed.
            for (int i = 0; i < 200 && m && !seen; ++i) {
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < m->rowCount(root); ++r) {
                    const QModelIndex name = m->index(r, 0, root);
                    if (name.data().toString() != QLatin1String("a.txt"))
                        continue;
                    size = m->index(r, 1, root).data().toString();
                    when = m->index(r, 3, root).data().toString();
                    seen = !when.isEmpty();
                }
                QTest::qWait(20);
            }
            dlg->reject();
        });
        const FileDialogs::Choice c = FileDialogs::open(nullptr, QStringLiteral("选择文件"), dir.path(), {QStringLiteral("文本文件 (*.txt)")});
        QVERIFY(!c.accepted);
        QVERIFY(seen);
        QCOMPARE(size, QStringLiteral("5 字节"));
        QCOMPARE(when, QLocale().toString(QFileInfo(f.fileName()).lastModified(), QLocale::ShortFormat));
        QVERIFY2(!when.contains(QStringLiteral("Dec")) && !when.contains(QStringLiteral("Jan")), qPrintable(when));
    }
};

QTEST_MAIN(TestStartLocale)
#include "tst_startlocale.moc"
