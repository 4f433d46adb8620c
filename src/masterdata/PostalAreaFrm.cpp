/*
 * Sets up the postal area dictionary window. The grid gets five columns and the form gets five
 * line edits, each pair bound to the same column from PaProvince to PaZip. The province edit is
 * handed to finish. Reading and writing the rows is left to PostalAreas, which openRows and
 * applyRows call on the window's row set.
 */
#include "PostalAreaFrm.h"

#include "core/PostalAreas.h"

#include <QLineEdit>

TfrmPostalArea::TfrmPostalArea(QWidget *parent)
    : DictionaryWindow("TfrmPostalArea", QStringLiteral("邮件区域管理"), "cdsPostalArea", "dbgrdhPostalArea",
                       {QStringLiteral("S02M04B01"), QStringLiteral("S02M04B02"), QStringLiteral("S02M04B03")}, parent)
{
    resize(640, 500);
    addColumn("PaProvince", QStringLiteral("省籍"), 110);
    addColumn("PaCity", QStringLiteral("市籍"), 110);
    addColumn("PaTown", QStringLiteral("镇区"), 130);
    addColumn("PaAreaCode", QStringLiteral("邮编"), 90);
    addColumn("PaZip", QStringLiteral("区号"), 90);
    // PaAreaCode holds the postal code and PaZip the telephone area code.
    auto *province = addField<QLineEdit>("edtPaProvince", "PaProvince", QStringLiteral("省籍："));
    addField<QLineEdit>("edtPaCity", "PaCity", QStringLiteral("市籍："));
    addField<QLineEdit>("edtPaTown", "PaTown", QStringLiteral("镇区："));
    addField<QLineEdit>("edtPaAreaCode", "PaAreaCode", QStringLiteral("邮编："));
    addField<QLineEdit>("edtPaZip", "PaZip", QStringLiteral("区号："));
    finish({province, false, true, QString()});
}

void TfrmPostalArea::openRows()
{
    PostalAreas::open(rows());
}

int TfrmPostalArea::applyRows()
{
    // Whatever PostalAreas::apply returns for the row set is passed back to DictionaryWindow
    // unchanged.
    return PostalAreas::apply(rows());
}
