// Excel 97-2003 workbooks (.xls, BIFF8) through libfreexl, which gives texts
// in UTF-8 and cells formatted as dates already as ISO text.

#include "SheetFormats.h"

#include <QDir>
#include <QFile>

#include <freexl.h>

namespace {

// Opens the workbook once, reading all sheet names up front; scan then selects one worksheet
// through the same handle and hands its rows one by one to the sink.
class XlsReader : public SheetReader {
public:
    explicit XlsReader(const QString &fileName);
    ~XlsReader() override;
    QStringList sheetNames() const override { return m_names; }
    void scan(int index, const SheetColumns &columns, const RowSink &sink) override;

private:
    [[noreturn]] void fail() const;
    // Owned libfreexl handle, closed by the destructor when not null.
    const void *m_handle = nullptr;
    QStringList m_names;
};

XlsReader::XlsReader(const QString &fileName)
{
    m_fileName = fileName;
    if (freexl_open(QFile::encodeName(fileName).constData(), &m_handle) != FREEXL_OK) {
        // The destructor does not run when the constructor throws, so a handle left by a failed
        // open is closed here first.
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        fail();
    }
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        fail();
    // Worksheet indices go to libfreexl as unsigned short, so at most 0xffff names are read.
    for (unsigned int i = 0; i < count && i < 0xffff; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            fail();
        m_names << QString::fromUtf8(name ? name : "");
    }
    // A workbook with no sheets is refused here, so every reader built has at least one name.
    if (m_names.isEmpty())
        fail();
}

XlsReader::~XlsReader()
{
    if (m_handle)
        freexl_close(m_handle);
}

void XlsReader::fail() const
{
    throw DbError(QStringLiteral("文件“%1”不是有效的 Excel 工作簿（.xls），或者已经损坏。").arg(QDir::toNativeSeparators(m_fileName)));
}

void XlsReader::scan(int index, const SheetColumns &columns, const RowSink &sink)
{
    // An index outside the sheet list scans nothing and throws nothing.
    if (index < 0 || index >= m_names.size())
        return;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        fail();
    unsigned int rows = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columnCount) != FREEXL_OK)
        fail();
    SheetRow cells;
    // Rows past MaxRows are skipped without an error.
    for (unsigned int r = 0; r < rows && r < unsigned(MaxRows); ++r) {
        cells.clear();
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK)
                fail();
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT:
                text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = SheetText::number(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            // Any other cell type leaves the text empty, so the cell is not added.
            default:
                break;
            }
            // Row 0 is the heading row: its texts are cut to MaxHeadingText and always kept; in
            // later rows a cell is kept only when columns.keeps(c) says so.
            if (!text.isEmpty())
                cells.add(c, r == 0 ? text.left(MaxHeadingText) : text, r == 0 || columns.keeps(c));
        }
        // A row with no cells is not passed on; a sink that returns false ends the scan at once.
        if ((cells.lastText() >= 0 || !cells.cells().isEmpty()) && !sink(int(r), cells))
            return;
    }
}

} // namespace

std::shared_ptr<SheetReader> OpenXlsWorkbook(const QString &fileName)
{
    return std::make_shared<XlsReader>(fileName);
}
