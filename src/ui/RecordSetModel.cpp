/*
 * Presents a RecordSet as a flat Qt table whose columns are either the configured GridColumns or,
 * with none set, every field in order. rebuildFieldMap turns those columns into record-set field
 * indexes and check-box flags, and data, setData, flags and headerData all read through that map.
 * setRecordSet relays the record set's reset, insert, remove and row-change signals into the
 * model's own begin/end notifications. Edits go back through the record set's edit, setValue and
 * post, after number text is checked. Display text comes from formatValue, which applies a
 * column's decimals with grouped thousands.
 */
#include "RecordSetModel.h"
#include "core/RecordSet.h"
#include "core/SchemaColumns.h"
#include "Messages.h"
#include "NumberInput.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

RecordSetModel::RecordSetModel(QObject *parent) : QAbstractTableModel(parent) {}

// The whole swap happens inside one model reset. Every connection from the previous record set to
// this model is dropped first, so a replaced set can no longer drive the begin/end calls.
void RecordSetModel::setRecordSet(RecordSet *rs)
{
    beginResetModel();
    if (m_rs)
        disconnect(m_rs, nullptr, this, nullptr);
    m_rs = rs;
    if (rs) {
        // Each lambda pairs with its partner below. The model stays consistent only if RecordSet
        // emits every about-to signal followed by its matching done signal.
        connect(rs, &RecordSet::aboutToReset, this, [this] { beginResetModel(); });
        // The field map is rebuilt before the reset ends, because the fields may have changed with
        // the data.
        connect(rs, &RecordSet::reset, this, [this] { rebuildFieldMap(); endResetModel(); });
        connect(rs, &RecordSet::rowsAboutToBeInserted, this, [this](int f, int l) { beginInsertRows({}, f, l); });
        connect(rs, &RecordSet::rowsInserted, this, [this] { endInsertRows(); });
        connect(rs, &RecordSet::rowsAboutToBeRemoved, this, [this](int f, int l) { beginRemoveRows({}, f, l); });
        connect(rs, &RecordSet::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(rs, &RecordSet::rowChanged, this, [this](int r) {
            // With no columns, index(r, columnCount() - 1) would be invalid, so the whole-row
            // refresh is skipped.
            if (columnCount() > 0)
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        });
        // When the record set goes away, the map is emptied so columnCount drops to 0.
        connect(rs, &RecordSet::destroyed, this, [this] { beginResetModel(); m_fieldMap.clear(); endResetModel(); });
    }
    // Runs even when rs is null, leaving one unmapped (-1) entry per configured column.
    rebuildFieldMap();
    endResetModel();
}

void RecordSetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    rebuildFieldMap();
    endResetModel();
}

void RecordSetModel::setDrawMemoText(bool on)
{
    m_drawMemo = on;
    // Every cell is refreshed, because the memo setting changes the display text of multi-line
    // values in any column.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Rebuilds m_fieldMap and m_checkColumns together, one entry per model column, so both stay the
// same length as columnCount. A configured column whose field the record set lacks maps to -1 and
// is never a check column.
void RecordSetModel::rebuildFieldMap()
{
    m_fieldMap.clear();
    m_checkColumns.clear();
    if (!m_rs) {
        for (int i = 0; i < m_columns.size(); ++i)
            m_fieldMap << -1;
        return;
    }
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_rs->fieldCount(); ++i)
            m_fieldMap << i;
    } else {
        for (const GridColumn &c : m_columns)
            m_fieldMap << m_rs->fieldIndex(c.field);
    }
    // Switch columns (declared so, or named by the screen) show a check box.
    for (int f : std::as_const(m_fieldMap)) {
        // Names are lower-cased to match m_checkFields, which setCheckFields stores lower-cased,
        // so matching ignores case.
        const QString name = f >= 0 ? m_rs->fieldName(f).toLower() : QString();
        m_checkColumns << (f >= 0 && (m_checkFields.contains(name) || SchemaColumns::isSwitch(name)));
    }
}

int RecordSetModel::fieldOf(int column) const
{
    // Out-of-range columns give -1, the same as a missing field, so callers need only one test.
    return column >= 0 && column < m_fieldMap.size() ? m_fieldMap.at(column) : -1;
}

bool RecordSetModel::isNumberColumn(int column) const
{
    const int f = fieldOf(column);
    // Switch columns are excluded even when their field is numeric (such as 0/1 integers).
    if (!m_rs || f < 0 || isCheckColumn(column))
        return false;
    const int type = m_rs->fieldType(f).id();
    return type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int || type == QMetaType::LongLong;
}

void RecordSetModel::setCheckFields(const QStringList &fields)
{
    beginResetModel();
    m_checkFields.clear();
    for (const QString &f : fields)
        m_checkFields << f.toLower();
    rebuildFieldMap();
    endResetModel();
}

bool RecordSetModel::isCheckColumn(int column) const
{
    // The range test keeps calls safe while the map is empty or shorter than a view's column
    // index.
    return column >= 0 && column < m_checkColumns.size() && m_checkColumns.at(column);
}

bool RecordSetModel::isOn(const QVariant &v)
{
    // Strings are read case-insensitively after trimming: "1", "true", "t" and "是" are on, while
    // any other text, such as "0", "yes" or an empty string, is off. Other types fall back to
    // QVariant::toBool, so an integer 0 is off and 5 is on.
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t") || s == QStringLiteral("是");
    }
    return v.toBool();
}

namespace {
// An amount with the column's decimals, its thousands grouped: 12,345.67 in
// every grid and footer alike, whatever the desktop's language. Edit values
// stay plain.
QString groupedFixed(double d, int decimals)
{
    // QLocale::c() omits group separators by default. Resetting to DefaultNumberOptions turns
    // grouping back on, while keeping the C locale's '.' and ',' whatever the system locale.
    // Example: 12345.678 with 2 decimals gives "12,345.68".
    static const QLocale grouped = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return grouped.toString(d, 'f', decimals);
}
}

QString RecordSetModel::formatValue(const QVariant &v, int dotSize, bool multiLine)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Without decimals, a double is shown with up to 15 significant digits, so 0.1 prints as
        // "0.1" rather than carrying binary noise.
        return dotSize > 0 ? groupedFixed(v.toDouble(), dotSize) : QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers are routed through double only when decimals are asked for. Example: 42 with 2
        // decimals gives "42.00"; otherwise 42 prints as is.
        return dotSize > 0 ? groupedFixed(v.toDouble(), dotSize) : v.toString();
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        break;
    }
    QString s = v.toString();
    // A text value that parses as a number still gets the column's decimals, so "3.5" in a
    // 2-decimal column shows as "3.50".
    if (dotSize > 0) {
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok)
            return groupedFixed(d, dotSize);
    }
    // In single-line mode, only the first line is kept, followed by an ellipsis. Example:
    // "first\nsecond" becomes "first …".
    if (!multiLine) {
        const int nl = s.indexOf(QLatin1Char('\n'));
        if (nl >= 0)
            s = s.left(nl).trimmed() + QStringLiteral(" …");
    }
    return s;
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->rowCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fieldMap.size();
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_rs || !index.isValid())
        return {};
    const int f = fieldOf(index.column());
    const QVariant v = f >= 0 ? m_rs->value(index.row(), f) : QVariant();
    // Decimals come only from configured columns. In the all-fields layout, dot is 0.
    const int dot = index.column() < m_columns.size() ? m_columns.at(index.column()).dotSize : 0;
    // Check columns answer only display, check state, alignment and the raw value. Their display
    // text is "是" or "否" whatever the stored form.
    if (isCheckColumn(index.column())) {
        switch (role) {
        case Qt::DisplayRole:
            return isOn(v) ? QStringLiteral("是") : QStringLiteral("否");
        case Qt::CheckStateRole:
            return isOn(v) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::EditRole:
        case RawRole:
            // The edit and raw roles hand back the unformatted stored value, so sorting and sums
            // do not see grouped text.
            return v;
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return formatValue(v, dot, m_drawMemo);
    case Qt::EditRole:
    case RawRole:
        return v;
    case Qt::ToolTipRole: {
        // The tooltip shows the row's error text from the record set, or nothing when that text is
        // empty.
        const QString err = m_rs->rowError(index.row());
        return err.isEmpty() ? QVariant() : QVariant(err);
    }
    case Qt::TextAlignmentRole: {
        // Alignment follows the value's own type, not the field type, so a null number cell is
        // left-aligned.
        const int t = v.typeId();
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool RecordSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_rs || !index.isValid())
        return false;
    const int f = fieldOf(index.column());
    if (f < 0)
        return false;
    if (role == Qt::CheckStateRole && isCheckColumn(index.column())) {
        // The check state is written only when flags allow it, meaning the model is editable, the
        // column is not read-only and the field exists.
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // Each write moves the current row to the edited one, enters edit mode when browsing, and
        // posts immediately. Every cell change is therefore saved on its own. The returned result
        // is setValue's, not post's.
        m_rs->setCurrentRow(index.row());
        if (m_rs->state() == RecordSet::State::Browse)
            m_rs->edit();
        const bool ok = m_rs->setValue(index.row(), f, value.toInt() == Qt::Checked);
        m_rs->post();
        return ok;
    }
    if (role != Qt::EditRole)
        return false;
    // Text typed into a number column is stored as a number (empty: none);
    // text that is not one is refused, saying so.
    // A number the column cannot keep exactly is refused too, naming the
    // column; the cell keeps what it held.
    QVariant stored = value;
    const int type = m_rs->fieldType(f).id();
    if (value.typeId() == QMetaType::QString
        && (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int || type == QMetaType::LongLong)) {
        const QString text = value.toString().trimmed();
        bool ok = true;
        // ok starts true, so empty text passes and stores a null value, clearing the cell.
        // Non-empty text is stored as a double even for integer fields.
        stored = text.isEmpty() ? QVariant() : QVariant(text.toDouble(&ok));
        if (!ok) {
            Messages::info(QStringLiteral("“%1”不是有效的数字，请重新输入。").arg(text));
            return false;
        }
        if (!NumberInput::fitsExactly(text)) {
            // The warning names the column by its header caption, or by its field name when no
            // columns are configured.
            Messages::warn(NumberInput::tooLongMessage(headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(), text));
            return false;
        }
    }
    m_rs->setCurrentRow(index.row());
    if (m_rs->state() == RecordSet::State::Browse)
        m_rs->edit();
    const bool ok = m_rs->setValue(index.row(), f, stored);
    m_rs->post();
    return ok;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (role == Qt::DisplayRole) {
        if (section < m_columns.size())
            return m_columns.at(section).caption;
        if (m_rs)
            return m_rs->fieldName(fieldOf(section));
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid())
        return f;
    // Only configured columns can be read-only. In the all-fields layout, every mapped column
    // follows m_editable alone.
    const bool ro = index.column() < m_columns.size() && m_columns.at(index.column()).readOnly;
    // Unmapped columns never become editable, which matches setData refusing f < 0.
    if (m_editable && !ro && fieldOf(index.column()) >= 0)
        f |= isCheckColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level fetches, and the model defers entirely to the record set's packet
    // fetching; the view calls fetchMore as it scrolls.
    return !parent.isValid() && m_rs && m_rs->canFetchMore();
}

void RecordSetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_rs)
        m_rs->fetchMore();
}
