#pragma once
// Picture files of reports come from the home's Images folder only: a
// template is data that may come from anywhere, and must not make the program
// read other files of the machine (../../x.png, /tmp/x.png, <img src=...>).

#include <QString>
#include <QStringList>
#include <QTextDocument>

namespace ReportImages {
// The file `name` (relative to `folder`, or absolute) when it lies inside
// `folder` (after "..", links resolved); empty when it leaves it or when
// there is no folder. A missing file inside the folder is returned as such.
QString confined(const QString &folder, const QString &name);
}

// Rich text whose pictures are read through ReportImages::confined; every
// other resource is refused. The refused names are kept for the message.
class ConfinedTextDocument : public QTextDocument {
public:
    explicit ConfinedTextDocument(const QString &imagesFolder) : m_folder(imagesFolder) {}
    const QStringList &refused() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_folder;
    QStringList m_refused;
};
