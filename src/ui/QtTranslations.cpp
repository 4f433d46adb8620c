/*
 * Sets a Chinese locale and installs Qt's bundled Chinese catalogue plus a small supplement
 * translator for file-type names, once per application.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Texts that the system's catalogue leaves English: the file type column of
// the file dialog.
class Supplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Any other context gets an empty string, which leaves the text to the catalogue installed
        // before this translator.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileIconProvider") != 0)
            return QString();
        static const struct { const char *en; const char *zh; } texts[] = {
            {"Folder", "文件夹"}, {"File", "文件"}, {"%1 File", "%1 文件"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"},
        };
        for (const auto &t : texts)
            if (qstrcmp(source, t.en) == 0)
                return QString::fromUtf8(t.zh);
        return QString();
    }
};
}

bool QtTranslations::install()
{
    // Whatever language the desktop speaks.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString name = QStringLiteral("vantorQtChinese");
    // A translator already installed under this name makes a repeat call return true without
    // adding another.
    if (app->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto *t = new QTranslator(app);
    t->setObjectName(name);
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // After a failed load nothing is installed, and a later call tries again.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Installed last, the supplement is asked first. It is parented to t, so it is deleted along
    // with t.
    QCoreApplication::installTranslator(new Supplement(t));
    return true;
}
