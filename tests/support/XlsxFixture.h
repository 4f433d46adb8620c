#pragma once
// Writes .xlsx workbooks for the import tests and benchmarks with
// libxlsxwriter: sheets of rows whose cells are texts, numbers, dates
// (written as date-formatted numbers, as Excel stores them) or empty.
// With `constantMemory` texts go inline into the sheet (no shared strings),
// the way large workbooks are often written.

#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>

#include <xlsxwriter.h>

class XlsxFixture {
public:
    explicit XlsxFixture(const QString &file, bool constantMemory = false)
    {
        lxw_workbook_options options = {};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        m_book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "yyyy-mm-dd");
    }
    ~XlsxFixture() { close(); }
    XlsxFixture(const XlsxFixture &) = delete;
    XlsxFixture &operator=(const XlsxFixture &) = delete;

    void addSheet(const QString &name)
    {
        m_sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
        m_row = 0;
    }
    void addRow(const QVariantList &cells)
    {
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant &v = cells.at(c);
            const auto col = static_cast<lxw_col_t>(c);
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(m_sheet, m_row, col, v.toString().toUtf8().constData(), nullptr);
            else if (v.typeId() == QMetaType::QDate)
                worksheet_write_number(m_sheet, m_row, col, QDate(1899, 12, 30).daysTo(v.toDate()), m_date);
            else if (v.isValid() && !v.isNull())
                worksheet_write_number(m_sheet, m_row, col, v.toDouble(), nullptr);
        }
        ++m_row;
    }
    // True when the file was written.
    bool close()
    {
        if (!m_book)
            return m_ok;
        m_ok = workbook_close(m_book) == LXW_NO_ERROR;
        m_book = nullptr;
        return m_ok;
    }

private:
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_date = nullptr;
    lxw_row_t m_row = 0;
    bool m_ok = false;
};
