#include "platform/ui/grid.h"

#include <QContextMenuEvent>

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <set>
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QToolTip>
#include <QWindow>
#include <utility>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include "platform/core/keptthreads.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/openingkey.h"
#include "platform/ui/typedkeys.h"
#include "platform/ui/units.h"

namespace tds::ui {

namespace {

// One formatting attribute of the cells: single cells by row (each row's
// few cells in a short list, found without hashing: a page paints every
// attribute of every cell it shows, and a load asks a cell's look before it
// sets it), large blocks as rectangles. A block set later wipes the single
// cells inside it, so a cell entry is always newer than every block that
// covers it; blocks are searched newest first.
template <class T>
class StyleLayer {
public:
    void set(int r1, int c1, int r2, int c2, const T& v) {
        const qint64 area = qint64(r2 - r1 + 1) * (c2 - c1 + 1);
        if (area <= kSmallBlock) {
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c) put(r, c, v);
            return;
        }
        if (count_ > 0) {
            const int last = std::min(r2, int(rows_.size()) - 1);
            for (int r = r1; r <= last; ++r) {
                Row& row = rows_[size_t(r)];
                const size_t before = row.size();
                row.erase(std::remove_if(row.begin(), row.end(),
                                         [&](const Cell& cell) { return cell.first >= c1 && cell.first <= c2; }),
                          row.end());
                count_ -= before - row.size();
            }
        }
        blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                     [&](const Block& b) {
                                         return b.r1 >= r1 && b.r2 <= r2 && b.c1 >= c1 && b.c2 <= c2;
                                     }),
                      blocks_.end());
        blocks_.push_back(Block{r1, c1, r2, c2, v});
    }

    // Every cell of the block holds `v` already (looked at cell by cell; a
    // large block is taken as not, and set again). A look set again on the
    // headings at every cell entered then tells the views of no change:
    // told, Qt lays out and repaints the whole grid and its headings.
    bool holds(int r1, int c1, int r2, int c2, const T& v) const {
        const qint64 area = qint64(r2 - r1 + 1) * (c2 - c1 + 1);
        if (area <= kSmallBlock) {
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c) {
                    const T* now = get(r, c);
                    if (!now || !(*now == v)) return false;
                }
            return true;
        }
        return false;
    }

    const T* get(int r, int c) const {
        if (count_ > 0 && r >= 0 && size_t(r) < rows_.size())
            for (const Cell& cell : rows_[size_t(r)])
                if (cell.first == c) return &cell.second;
        for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b)
            if (r >= b->r1 && r <= b->r2 && c >= b->c1 && c <= b->c2) return &b->v;
        return nullptr;
    }

    // A row inserted before `at`: cells below move down; a block that spans
    // the place grows by the row.
    void insertRow(int at) {
        if (at >= 0 && size_t(at) < rows_.size()) rows_.insert(rows_.begin() + at, Row());
        for (Block& b : blocks_) {
            if (b.r1 >= at) { ++b.r1; ++b.r2; }
            else if (b.r2 >= at) ++b.r2;
        }
    }

    void removeRow(int at) {
        if (at >= 0 && size_t(at) < rows_.size()) {
            count_ -= rows_[size_t(at)].size();
            rows_.erase(rows_.begin() + at);
        }
        for (Block& b : blocks_) {
            if (b.r1 > at) { --b.r1; --b.r2; }
            else if (b.r2 >= at) --b.r2;
        }
        dropEmpty();
    }

    void truncate(int rows, int cols) {
        if (size_t(std::max(rows, 0)) < rows_.size()) {
            for (size_t r = size_t(std::max(rows, 0)); r < rows_.size(); ++r) count_ -= rows_[r].size();
            rows_.resize(size_t(std::max(rows, 0)));
            rows_.shrink_to_fit();
        }
        if (count_ > 0)
            for (Row& row : rows_) {
                const size_t before = row.size();
                row.erase(std::remove_if(row.begin(), row.end(), [&](const Cell& cell) { return cell.first >= cols; }),
                          row.end());
                count_ -= before - row.size();
            }
        for (Block& b : blocks_) {
            b.r2 = std::min(b.r2, rows - 1);
            b.c2 = std::min(b.c2, cols - 1);
        }
        dropEmpty();
    }

    void clear() {
        rows_.clear();
        rows_.shrink_to_fit();
        count_ = 0;
        blocks_.clear();
    }

private:
    static constexpr qint64 kSmallBlock = 64;
    struct Block { int r1, c1, r2, c2; T v; };
    using Cell = std::pair<int, T>;   // column, value
    using Row = std::vector<Cell>;

    void put(int r, int c, const T& v) {
        if (r < 0) return;
        if (size_t(r) >= rows_.size()) rows_.resize(size_t(r) + 1);
        Row& row = rows_[size_t(r)];
        for (Cell& cell : row)
            if (cell.first == c) {
                cell.second = v;
                return;
            }
        row.emplace_back(c, v);
        ++count_;
    }
    void dropEmpty() {
        blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                     [](const Block& b) { return b.r2 < b.r1 || b.c2 < b.c1; }),
                      blocks_.end());
    }

public:
    // Whether any cell of row r holds a value (a single cell or a block).
    bool anyInRow(int r) const {
        if (count_ > 0 && r >= 0 && size_t(r) < rows_.size() && !rows_[size_t(r)].empty()) return true;
        for (const Block& b : blocks_)
            if (r >= b.r1 && r <= b.r2) return true;
        return false;
    }

private:
    std::vector<Row> rows_;   // by grid row, up to the last row holding a cell
    size_t count_ = 0;        // cells held
    std::vector<Block> blocks_;
};

} // namespace

// The grid's cells. Model rows are grid rows less the header row, which the
// view's horizontal header shows instead.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int headerRows() const { return fixedRows_ > 0 ? 1 : 0; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : std::max(0, int(rows_.size()) - headerRows());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cols_;
    }

    QString text(int r, int c) const { return cellText(r, c); }
    const QString& cellText(int r, int c) const {
        static const QString none;
        if (r < 0 || r >= int(rows_.size()) || c < 0 || c >= cols_) return none;
        const QStringList& row = rows_[size_t(r)];
        return c < row.size() ? row.at(c) : none;
    }

    bool fixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }

    bool checkColumn(int r, int c, bool header) const {
        return !header && !fixed(r, c) && size_t(c) < checkCols_.size() && checkCols_[size_t(c)];
    }

    QVariant cellRole(int r, int c, int role, bool header) const {
        if (checkColumn(r, c, header)) {
            // A check-box column shows its box, not its text ("True"/"False").
            if (role == Qt::CheckStateRole)
                return text(r, c).compare(u"True", Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole) return {};
        }
        switch (role) {
        case Qt::DisplayRole:
            // An empty cell may show what it stands for (in its fore colour).
            if (const QString* shown = blankText_.get(r, c); shown && text(r, c).isEmpty()) return *shown;
            return text(r, c);
        case Qt::EditRole:
            return text(r, c);
        case Qt::TextAlignmentRole: {
            const auto& v = header ? fixedAlign_ : colAlign_;
            Qt::Alignment a = size_t(c) < v.size() ? v[size_t(c)] : Qt::Alignment();
            if (!a) a = header ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
            if (header && headerWrap_) a |= Qt::Alignment(Qt::TextWordWrap);
            return QVariant::fromValue(a);
        }
        case Qt::BackgroundRole: {
            if (const QColor* col = back_.get(r, c); col && col->isValid()) return QBrush(*col);
            if (!header && fixed(r, c)) return QBrush(grid_->palette().color(QPalette::Button));
            return {};
        }
        case Qt::ForegroundRole: {
            if (const QColor* col = fore_.get(r, c); col && col->isValid()) return QBrush(*col);
            return {};
        }
        case Qt::FontRole: {
            if (const bool* b = bold_.get(r, c); b && *b) {
                QFont f = grid_->font();
                f.setBold(true);
                return f;
            }
            return {};
        }
        default:
            return {};
        }
    }

    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return {};
        return cellRole(i.row() + headerRows(), i.column(), role, false);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || headerRows() == 0) return {};
        QVariant v = cellRole(0, section, role, true);
        // Captions break their lines with a carriage return (with or without
        // a line feed); the header draws a line feed as the break.
        if (role == Qt::DisplayRole && v.typeId() == QMetaType::QString) {
            QString t = v.toString();
            bool changed = false;
            if (t.contains(u'\r')) {
                t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                t.replace(u'\r', u'\n');
                changed = true;
            }
            // A wrapped heading may break after a "+" of a list of sums
            // ("(13+14+15+...)"), which has no blank to break at.
            if (headerWrap_ && t.contains(u'+')) {
                t.replace(QStringLiteral("+"), QStringLiteral("+\u200B"));
                changed = true;
            }
            if (changed) return t;
        }
        return v;
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override {
        if (!i.isValid()) return Qt::NoItemFlags;
        const int r = i.row() + headerRows();
        if (fixed(r, i.column())) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (checkColumn(r, i.column(), false)) return editable_ ? f | Qt::ItemIsUserCheckable : f;
        if (editable_) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (i.isValid() && role == Qt::CheckStateRole && checkColumn(i.row() + headerRows(), i.column(), false)) {
            const bool on = v.toInt() == Qt::Checked;
            grid_->setTextMatrix(i.row() + headerRows(), i.column(), on ? QStringLiteral("True") : QStringLiteral("False"));
            return true;
        }
        if (!i.isValid() || role != Qt::EditRole) return false;
        grid_->setTextMatrix(i.row() + headerRows(), i.column(), v.toString());
        return true;
    }

    // Returns whether the text changed.
    bool setText(int r, int c, const QString& t) {
        if (r < 0 || r >= int(rows_.size()) || c < 0 || c >= cols_) return false;
        QStringList& row = rows_[size_t(r)];
        if (c < row.size()) {
            if (row.at(c) == t) return false;
            row[c] = t;
        } else {
            if (t.isEmpty()) return false;
            while (row.size() < c) row.append(QString());
            row.append(t);
        }
        cellUpdated(r, c, c);
        return true;
    }

    // The cells of row r that differ from `cells` written; the columns
    // written, in order.
    std::vector<int> setRowText(int r, const QStringList& cells) {
        std::vector<int> written;
        if (r < 0 || r >= int(rows_.size())) return written;
        QStringList& row = rows_[size_t(r)];
        const int n = std::min<int>(cols_, int(cells.size()));
        for (int c = 0; c < n; ++c) {
            const QString& t = cells.at(c);
            if (c < row.size()) {
                if (row.at(c) == t) continue;
                row[c] = t;
            } else {
                if (t.isEmpty()) continue;
                while (row.size() < c) row.append(QString());
                row.append(t);
            }
            written.push_back(c);
        }
        if (!written.empty()) cellUpdated(r, written.front(), written.back());
        return written;
    }

    void cellUpdated(int r, int c1, int c2) {
        if (r < headerRows()) emit headerDataChanged(Qt::Horizontal, c1, c2);
        else emit dataChanged(index(r - headerRows(), c1), index(r - headerRows(), c2));
    }

    void blockUpdated(int r1, int c1, int r2, int c2) {
        if (r1 < headerRows()) {
            emit headerDataChanged(Qt::Horizontal, c1, c2);
            r1 = headerRows();
        }
        if (r2 >= r1 && rowCount() > 0)
            emit dataChanged(index(r1 - headerRows(), c1), index(r2 - headerRows(), c2));
    }

    void setRowCount(int n) {
        const int old = int(rows_.size());
        if (n == old) return;
        if (n > old) {
            const int first = std::max(old, headerRows());
            if (n - 1 >= first) beginInsertRows({}, first - headerRows(), n - 1 - headerRows());
            rows_.resize(size_t(n));
            if (n - 1 >= first) endInsertRows();
            else emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols_ - 1));
        } else {
            const int first = std::max(n, headerRows());
            const bool modelRows = old - 1 >= first;
            if (modelRows) beginRemoveRows({}, first - headerRows(), old - 1 - headerRows());
            rows_.resize(size_t(n));
            truncateStyles();
            if (modelRows) endRemoveRows();
            if (n < headerRows()) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols_ - 1));
        }
    }

    void setColCount(int n) {
        if (n == cols_) return;
        if (n > cols_) {
            beginInsertColumns({}, cols_, n - 1);
            cols_ = n;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, n, cols_ - 1);
            cols_ = n;
            for (QStringList& row : rows_)
                if (row.size() > n) row.resize(n);
            truncateStyles();
            endRemoveColumns();
        }
    }

    void setFixedRows(int n) {
        const bool reset = (n > 0) != (fixedRows_ > 0);
        if (reset) beginResetModel();
        fixedRows_ = n;
        if (reset) endResetModel();
        else if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
    }

    void setFixedCols(int n) {
        fixedCols_ = n;
        if (rowCount() > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
    }

    void insertRow(int at, QStringList cells) {
        if (cells.size() > cols_) cells.resize(cols_);
        beginInsertRows({}, at - headerRows(), at - headerRows());
        rows_.insert(rows_.begin() + at, std::move(cells));
        back_.insertRow(at);
        fore_.insertRow(at);
        blankText_.insertRow(at);
        bold_.insertRow(at);
        endInsertRows();
    }

    void removeRow(int r) {
        beginRemoveRows({}, r - headerRows(), r - headerRows());
        rows_.erase(rows_.begin() + r);
        back_.removeRow(r);
        fore_.removeRow(r);
        blankText_.removeRow(r);
        bold_.removeRow(r);
        endRemoveRows();
    }

    void replaceData(std::vector<QStringList>&& data) {
        marked_.clear();
        marked_.shrink_to_fit();
        beginResetModel();
        rows_.resize(size_t(std::min<int>(fixedRows_, int(rows_.size()))));
        rows_.reserve(rows_.size() + data.size());
        for (QStringList& row : data) {
            if (row.size() > cols_) row.resize(cols_);
            rows_.push_back(std::move(row));
        }
        data.clear();
        truncateStyles();
        endResetModel();
    }

    void clearAll() {
        std::vector<QStringList> rows(rows_.size()), marked;
        rows.swap(rows_);
        marked.swap(marked_);
        drop(std::move(rows), std::move(marked));
        clearStyles();
    }

    // Frees cells no longer the grid's. A large grid's (a statement of
    // 100,000 rows takes a tenth of a second to free) are freed a slice at
    // a time, in the order they were made: by freeClearedCells, or else as
    // the event loop turns, the window painting between the slices; what
    // is left when the grid goes is freed with it.
    void drop(std::vector<QStringList>&& rows, std::vector<QStringList>&& marked) {
        constexpr size_t kRowsFreedAtOnce = 4096;
        if (rows.size() + marked.size() < kRowsFreedAtOnce && dropped_.empty()) return;
        dropped_.reserve(dropped_.size() + rows.size() + marked.size());
        for (std::vector<QStringList>* from : {&marked, &rows})
            for (QStringList& row : *from) dropped_.push_back(std::move(row));
        if (!dropTimer_) {
            dropTimer_ = new QTimer(this);
            dropTimer_->setInterval(0);
            connect(dropTimer_, &QTimer::timeout, this, [this] { freeSlice(8); });
        }
        dropTimer_->start();
    }
    // Frees dropped cells for about `ms` milliseconds; whether some are left.
    bool freeSlice(int ms) {
        QElapsedTimer t;
        t.start();
        while (droppedFreed_ < dropped_.size() && t.elapsed() < ms) {
            const size_t end = std::min(dropped_.size(), droppedFreed_ + 256);
            for (; droppedFreed_ < end; ++droppedFreed_) dropped_[droppedFreed_] = QStringList();
        }
        if (droppedFreed_ < dropped_.size()) return true;
        dropped_ = {};
        droppedFreed_ = 0;
        if (dropTimer_) dropTimer_->stop();
        return false;
    }

    void clearStyles() {
        back_.clear();
        fore_.clear();
        blankText_.clear();
        bold_.clear();
        if (cols_ > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
            if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
        }
    }

    void truncateStyles() {
        back_.truncate(int(rows_.size()), cols_);
        fore_.truncate(int(rows_.size()), cols_);
        blankText_.truncate(int(rows_.size()), cols_);
        bold_.truncate(int(rows_.size()), cols_);
    }

    void allChanged() {
        if (cols_ <= 0) return;
        emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
    }

    FlexGrid* grid_;
    std::vector<QStringList> dropped_;   // cells drop() was given, freed up to droppedFreed_
    size_t droppedFreed_ = 0;
    QTimer* dropTimer_ = nullptr;
    std::vector<QStringList> rows_;
    // The rows at the last markRowsUnchanged(), sharing their cells with
    // rows_ until a row is written (an empty list: a row unmarked).
    std::vector<QStringList> marked_;
    int cols_ = 0;
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    bool editable_ = false;
    bool headerWrap_ = false;
    std::vector<Qt::Alignment> colAlign_, fixedAlign_;
    std::vector<QString> comboLists_;
    std::vector<QString> comboCodes_;
    std::vector<char> checkCols_;
    // The entry typing chose (and stored) in a list cell, with the letters
    // typed for it: the letters typed next on the same cell that go on
    // spelling it belong to that choice.
    struct TypedChoice {
        int row = -1, col = -1;
        QString typed, entry, code;
    } typedChoice_;
    StyleLayer<QColor> back_, fore_;
    StyleLayer<bool> bold_;
    StyleLayer<QString> blankText_;
};

namespace {

// The editor of a list cell: typed characters choose the entry they begin
// (by its text or its code), a character that begins none is refused with a
// note beside the cell.
class ListCellCombo : public QComboBox {
public:
    ListCellCombo(const QStringList& entries, const QStringList& codes, FlexGridModel::TypedChoice* choice,
                  const QModelIndex& cell, QWidget* parent)
        : QComboBox(parent), codes_(codes), choice_(choice), cell_(cell) {
        addItems(entries);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString text = e->text();
        if (e->key() == Qt::Key_Backspace) {
            typed_.chop(1);
            e->accept();
            return;
        }
        if (text.size() != 1 || !text.at(0).isPrint() || (e->modifiers() & Qt::ControlModifier)) {
            QComboBox::keyPressEvent(e);
            return;
        }
        e->accept();
        // What was typed goes on, or, when it would begin no entry, the key
        // starts the typing afresh.
        QString next = typed_ + text;
        int at = entryBegunBy(next);
        if (at < 0) at = entryBegunBy(next = text);
        if (at < 0) {
            QToolTip::showText(mapToGlobal(QPoint(0, height())),
                               QStringLiteral("No entry of the list begins with \"%1\".").arg(text), this);
            return;
        }
        typed_ = next;
        setCurrentIndex(at);
        // The one entry the typing can mean is chosen, as with the mouse.
        if (entriesBegunBy(next) == 1) {
            if (choice_ && cell_.isValid())
                *choice_ = {cell_.row(), cell_.column(), next, itemText(at), at < codes_.size() ? codes_[at] : QString()};
            emit activated(at);
        }
    }

private:
    bool begins(int i, const QString& typed) const {
        return itemText(i).startsWith(typed, Qt::CaseInsensitive) ||
               (i < codes_.size() && !codes_[i].isEmpty() && codes_[i].startsWith(typed, Qt::CaseInsensitive));
    }
    int entryBegunBy(const QString& typed) const {
        for (int i = 0; i < count(); ++i)
            if (begins(i, typed)) return i;
        return -1;
    }
    int entriesBegunBy(const QString& typed) const {
        int n = 0;
        for (int i = 0; i < count(); ++i) n += begins(i, typed) ? 1 : 0;
        return n;
    }

    QStringList codes_;
    FlexGridModel::TypedChoice* choice_;
    QPersistentModelIndex cell_;
    QString typed_;
};

// The grid's own editing: a drop-down list where the column has one, a text
// box elsewhere.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    FlexGridDelegate(FlexGridModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const size_t c = size_t(index.column());
        const QString list = c < model_->comboLists_.size() ? model_->comboLists_[c] : QString();
        if (list.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        const QString codes = c < model_->comboCodes_.size() ? model_->comboCodes_[c] : QString();
        auto* combo = new ListCellCombo(list.split(QLatin1Char('|')),
                                        codes.isEmpty() ? QStringList() : codes.split(QLatin1Char('|')),
                                        &model_->typedChoice_, index, parent);
        // A choice made with the mouse ends the edit at once.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<FlexGridDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Enter in a list cell stores what typing (or the arrows) selected, at
    // once, as a choice with the mouse does, and goes on to the grid, whose
    // Enter moves on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* combo = dynamic_cast<ListCellCombo*>(watched); combo && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(combo);
                emit closeEditor(combo, QAbstractItemDelegate::NoHint);
                return false;
            }
            // Tab stores the choice as Enter does and goes on along the
            // grid's Enter order, as from any other cell, never to the
            // column shown next (a computed one that takes no typing).
            const auto* k = static_cast<QKeyEvent*>(event);
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QPointer<QWidget> grid = qobject_cast<QWidget*>(parent());
                QKeyEvent tab(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
                emit commitData(combo);
                emit closeEditor(combo, QAbstractItemDelegate::NoHint);
                if (grid) QCoreApplication::sendEvent(grid, &tab);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    FlexGridModel* model_;
};

bool typesSomething(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return true;
    case Qt::Key_Delete:
        // An X server sends Delete with the text "\x7f": it types nothing.
        return false;
    default:
        return !e->text().isEmpty();
    }
}

// The grid's column header. Where its height is fixed (the height set, or
// what the wrapped headings need), the view lays it out at that height
// whatever its size hint says: the hint is that height, not the height of
// every heading's text laid out again at each layout of the view (a page of
// 130 wrapped headings shown after a load paid for it several times).
class FlexHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override {
        if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
            return QSize(defaultSectionSize(), minimumHeight());
        return QHeaderView::sizeHint();
    }
};

// The cell editors' default text box: a key it does not use goes no further.
// The box lies on the grid's viewport, and Qt hands a key a widget leaves to
// its parent, so without this a key the box passed over (a control character)
// reached the grid, whose handler opened the editor and typed the same key
// into it again, without end.
class CellLineEdit : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        QLineEdit::keyPressEvent(e);
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        QLineEdit::keyReleaseEvent(e);
        e->accept();
    }
};

} // namespace

// --- FlexGrid --------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
    setHorizontalHeader(new FlexHeader(Qt::Horizontal, this));
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(model_, this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scrolled);
    // Wrapped headings take the height they need, whatever the height set.
    connect(model_, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation, int first, int last) { fitHeaderHeight(first, last); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int) { fitHeaderHeight(col, col); });
    setRows(2);
    setCols(2);
}

void FlexGrid::fitWidthToColumns() {
    QHeaderView* h = horizontalHeader();
    int width = 0;
    for (int c = 0; c < Cols(); ++c)
        if (!isColumnHidden(c)) width += h->sectionSize(c);
    setMinimumWidth(width + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 2);
}

void FlexGrid::fitHeaderHeight(int first, int last) {
    if (!model_->headerWrap_ || headerHeightTwips_ < 0 || headerRows() == 0) return;
    QHeaderView* h = horizontalHeader();
    const QFontMetrics fm = h->fontMetrics();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Over every column the height set is the least; over some, what the
    // header has already (one heading changed or resized only grows it).
    const bool all = first < 0;
    int need = all ? pixelsFromTwips(headerHeightTwips_, this, Qt::Vertical) : h->height();
    if (headingFont_ != h->font()) {
        headingFont_ = h->font();
        headingFits_.clear();
    }
    if (headingFits_.size() < size_t(Cols())) headingFits_.resize(size_t(Cols()));
    for (int c = all ? 0 : first; c < Cols() && (all || c <= last); ++c) {
        if (isColumnHidden(c) || h->sectionSize(c) <= 2 * margin) continue;
        const QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        HeadingFit& fit = headingFits_[size_t(c)];
        const int width = h->sectionSize(c) - 2 * margin;
        if (fit.width != width || fit.text != text) {
            fit = {text, width, fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height()};
        }
        need = std::max(need, fit.height + 2 * margin);
    }
    if (h->height() != need) h->setFixedHeight(need);
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::headerRows() const { return model_->headerRows(); }

QModelIndex FlexGrid::indexOf(int row, int col) const {
    return model_->index(row - headerRows(), col);
}

int FlexGrid::gridRow(const QModelIndex& i) const { return i.isValid() ? i.row() + headerRows() : -1; }

bool FlexGrid::isFixed(int row, int col) const { return model_->fixed(row, col); }

int FlexGrid::Rows() const { return int(model_->rows_.size()); }
int FlexGrid::Cols() const { return model_->cols_; }
int FlexGrid::FixedRows() const { return model_->fixedRows_; }
int FlexGrid::FixedCols() const { return model_->fixedCols_; }

void FlexGrid::restoreCurrent(int row, int col) {
    if (Rows() <= FixedRows() || Cols() <= FixedCols()) return;
    row = std::clamp(row < 0 ? FixedRows() : row, FixedRows(), Rows() - 1);
    col = std::clamp(col < 0 ? FixedCols() : col, FixedCols(), Cols() - 1);
    setCurrentSilently(row, col);
}

void FlexGrid::setCurrentSilently(int row, int col) {
    const bool was = silent_;
    silent_ = true;
    selectionModel()->setCurrentIndex(indexOf(row, col), QItemSelectionModel::ClearAndSelect);
    prevRow_ = row;
    prevCol_ = col;
    silent_ = was;
}

void FlexGrid::setRows(int rows) {
    rows = std::max(0, rows);
    const int r = Row(), c = Col();
    const bool was = silent_;
    silent_ = true;
    if (rows < FixedRows()) model_->setFixedRows(rows);
    model_->setRowCount(rows);
    silent_ = was;
    if (!currentIndex().isValid() || r < 0) restoreCurrent(r, c);
    else { prevRow_ = Row(); prevCol_ = Col(); }
}

void FlexGrid::setCols(int cols) {
    cols = std::max(0, cols);
    const int r = Row(), c = Col();
    const int old = Cols();
    const bool was = silent_;
    silent_ = true;
    if (cols < FixedCols()) model_->setFixedCols(cols);
    model_->setColCount(cols);
    colTwips_.resize(size_t(cols), -1);
    colHidden_.resize(size_t(cols), 0);
    model_->colAlign_.resize(size_t(cols));
    model_->fixedAlign_.resize(size_t(cols));
    model_->comboLists_.resize(size_t(cols));
    model_->comboCodes_.resize(size_t(cols));
    model_->checkCols_.resize(size_t(cols), 0);
    for (int i = old; i < cols; ++i) applyColumnLayout(i);
    silent_ = was;
    if (!currentIndex().isValid() || c < 0) restoreCurrent(r, c);
    else { prevRow_ = Row(); prevCol_ = Col(); }
    if (cols < old) emit cellsReplaced();
}

void FlexGrid::setFixedRows(int rows) {
    rows = std::clamp(rows, 0, Rows());
    if (rows == FixedRows()) return;
    const int r = Row(), c = Col();
    const bool was = silent_;
    silent_ = true;
    model_->setFixedRows(rows);
    horizontalHeader()->setVisible(rows > 0);
    refreshHeader();
    silent_ = was;
    restoreCurrent(std::max(r, rows), c);
}

void FlexGrid::setFixedCols(int cols) {
    cols = std::clamp(cols, 0, Cols());
    if (cols == FixedCols()) return;
    const int r = Row(), c = Col();
    model_->setFixedCols(cols);
    restoreCurrent(r, std::max(c, cols));
}

QString FlexGrid::TextMatrix(int row, int col) const { return model_->text(row, col); }
const QString& FlexGrid::cellText(int row, int col) const { return model_->cellText(row, col); }

QStringList FlexGrid::rowCells(int row) const {
    if (row < 0 || row >= Rows()) return {};
    const QStringList& cells = model_->rows_[size_t(row)];
    return cells.size() > Cols() ? cells.mid(0, Cols()) : cells;
}

std::vector<std::pair<int, int>> FlexGrid::rowChunks(int first, int last) {
    std::vector<std::pair<int, int>> chunks;
    if (last < first) return chunks;
    // Below a few thousand rows a thread costs more than it saves; above,
    // a few threads at most: the machine has other work (and other users).
    constexpr int kLeastRows = 4096;
    const int rows = last - first + 1;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    const int n = std::clamp(rows / kLeastRows, 1, threads);
    for (int i = 0; i < n; ++i) {
        const int a = first + int(qint64(rows) * i / n), b = first + int(qint64(rows) * (i + 1) / n) - 1;
        chunks.emplace_back(a, b);
    }
    return chunks;
}

void FlexGrid::readChunks(size_t chunks, const std::function<void(size_t)>& each) {
    std::vector<std::exception_ptr> failed(chunks);
    const auto run = [&](size_t i) {
        try {
            each(i);
        } catch (...) {
            failed[i] = std::current_exception();   // thrown again below, in row order
        }
    };
    // The chunks after the first on the program's kept threads that are
    // idle, on threads of this pass's own for the rest.
    std::vector<int> kept;
    std::vector<std::thread> aside;
    size_t started = 1;
    for (; started < chunks; ++started) {
        const int t = KeptThreads::instance().tryRunAny([&run, started] { run(started); });
        if (t >= 0) {
            kept.push_back(t);
            continue;
        }
        try {
            aside.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;   // no thread to be had: the rest are read here
        }
    }
    if (chunks > 0) run(0);
    for (size_t i = started; i < chunks; ++i) run(i);
    for (const int t : kept) KeptThreads::instance().waitFor(t);
    for (std::thread& t : aside) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (model_->setText(row, col, text)) emit cellChanged(row, col);
}

void FlexGrid::setRowCells(int row, const QStringList& cells) {
    for (const int col : model_->setRowText(row, cells)) emit cellChanged(row, col);
}

double FlexGrid::ValueMatrix(int row, int col) const {
    return tds::values::numericValueDouble(TextMatrix(row, col));
}

QString FlexGrid::Text() const { return TextMatrix(Row(), Col()); }
void FlexGrid::setText(const QString& text) { setTextMatrix(Row(), Col(), text); }

void FlexGrid::clear() {
    model_->clearAll();
    emit cellsReplaced();
}
void FlexGrid::clearStyles() { model_->clearStyles(); }
bool FlexGrid::freeClearedCells(int ms) { return model_->freeSlice(ms); }

void FlexGrid::addItem(const QString& tabSeparated, int at) {
    if (at < 0 || at > Rows()) at = Rows();
    at = std::max(at, headerRows());
    const int r = Row(), c = Col();
    const bool was = silent_;
    silent_ = true;
    model_->insertRow(at, tabSeparated.split(QLatin1Char('\t')));
    silent_ = was;
    if (r < 0) restoreCurrent(r, c);
    else { prevRow_ = Row(); prevCol_ = Col(); }
    emit rowInserted(at);
}

void FlexGrid::insertBlankRow(int row, int col) {
    if (row < FixedRows() || row >= Rows()) return;
    addItem(QString(), row);
    if (col < FixedCols() || col >= Cols() || ColHidden(col)) {
        col = -1;
        for (int c = FixedCols(); c < Cols() && col < 0; ++c)
            if (!ColHidden(c)) col = c;
    }
    if (col < 0) return;
    select(row, col);
    showCell(row, col);
}

void FlexGrid::removeItem(int row) {
    if (row < headerRows() || row >= Rows()) return;
    const int r = Row(), c = Col();
    const bool was = silent_;
    silent_ = true;
    model_->removeRow(row);
    silent_ = was;
    if (!currentIndex().isValid()) restoreCurrent(std::min(r, Rows() - 1), c);
    else { prevRow_ = Row(); prevCol_ = Col(); }
    emit rowRemoved(row);
}

void FlexGrid::markRowsUnchanged() {
    model_->marked_ = model_->rows_;
}

bool FlexGrid::rowUnchangedSinceMark(int row) const {
    const auto& marked = model_->marked_;
    const auto& rows = model_->rows_;
    if (row < 0 || size_t(row) >= marked.size() || size_t(row) >= rows.size()) return false;
    const QStringList& was = marked[size_t(row)];
    // An empty list shares nothing that tells it from another empty one.
    return !was.isEmpty() && was.isSharedWith(rows[size_t(row)]);
}

void FlexGrid::unmarkRow(int row) {
    auto& marked = model_->marked_;
    if (row >= 0 && size_t(row) < marked.size()) marked[size_t(row)] = QStringList();
}

FlexGrid::KeptCells FlexGrid::keptCells() const { return {model_->rows_, model_->cols_}; }

bool FlexGrid::holdsKept(const KeptCells& kept) const {
    const auto& rows = model_->rows_;
    if (kept.cols != model_->cols_ || kept.rows.size() != rows.size()) return false;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& was = kept.rows[r];
        const QStringList& now = rows[r];
        if (was.isSharedWith(now)) continue;
        // A short row reads "" past its end, as an empty cell does.
        const qsizetype n = std::max(was.size(), now.size());
        for (qsizetype c = 0; c < n; ++c) {
            const QString& a = c < was.size() ? was.at(c) : QString();
            const QString& b = c < now.size() ? now.at(c) : QString();
            if (a != b) return false;
        }
    }
    return true;
}

void FlexGrid::setData(std::vector<QStringList>&& rows) {
    const int r = Row(), c = Col();
    const bool was = silent_;
    silent_ = true;
    model_->replaceData(std::move(rows));
    for (int i = 0; i < Cols(); ++i) applyColumnLayout(i);
    silent_ = was;
    restoreCurrent(r, c);
    emit cellsReplaced();
}

int FlexGrid::Row() const {
    if (reportingPrevious_) return prevRow_;
    return gridRow(currentIndex());
}

int FlexGrid::Col() const {
    if (reportingPrevious_) return prevCol_;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void FlexGrid::select(int row, int col, int rowSel, int colSel) {
    if (row < FixedRows() || row >= Rows() || col < FixedCols() || col >= Cols()) return;
    if (rowSel < 0) rowSel = row;
    if (colSel < 0) colSel = col;
    rowSel = std::clamp(rowSel, FixedRows(), Rows() - 1);
    colSel = std::clamp(colSel, FixedCols(), Cols() - 1);
    const QModelIndex idx = indexOf(row, col);
    if (idx != currentIndex()) selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    const QItemSelection block(indexOf(std::min(row, rowSel), std::min(col, colSel)),
                               indexOf(std::max(row, rowSel), std::max(col, colSel)));
    selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::setRow(int row) { select(row, Col() < 0 ? FixedCols() : Col()); }
void FlexGrid::setCol(int col) { select(Row() < 0 ? FixedRows() : Row(), col); }

FlexGrid::Range FlexGrid::selectedRange() const {
    const int r = Row(), c = Col();
    Range out{r, c, r, c};
    const QItemSelection sel = selectionModel()->selection();
    bool first = true;
    for (const QItemSelectionRange& s : sel) {
        const int t = s.top() + headerRows(), b = s.bottom() + headerRows();
        if (first) {
            out = Range{t, s.left(), b, s.right()};
            first = false;
        } else {
            out.row1 = std::min(out.row1, t);
            out.row2 = std::max(out.row2, b);
            out.col1 = std::min(out.col1, s.left());
            out.col2 = std::max(out.col2, s.right());
        }
    }
    return out;
}

int FlexGrid::RowSel() const {
    const Range s = selectedRange();
    return Row() == s.row1 ? s.row2 : s.row1;
}

int FlexGrid::ColSel() const {
    const Range s = selectedRange();
    return Col() == s.col1 ? s.col2 : s.col1;
}

void FlexGrid::setRowSel(int row) { select(Row(), Col(), row, ColSel()); }
void FlexGrid::setColSel(int col) { select(Row(), Col(), RowSel(), col); }

// Column layout ----------------------------------------------------------

void FlexGrid::applyColumnLayout(int col) {
    if (col < 0 || col >= Cols()) return;
    const int tw = colTwips_[size_t(col)];
    const bool hidden = colHidden_[size_t(col)] || tw == 0;
    if (tw > 0) horizontalHeader()->resizeSection(col, pixelsFromTwips(tw, this));
    setColumnHidden(col, hidden);
}

int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= Cols()) return 0;
    const int tw = colTwips_[size_t(col)];
    if (tw == 0) return 0;
    const int px = horizontalHeader()->sectionSize(col);
    // The width as set, as long as the user hasn't dragged it since.
    if (tw > 0 && (isColumnHidden(col) || pixelsFromTwips(tw, this) == px)) return tw;
    if (isColumnHidden(col)) return twipsFromPixels(horizontalHeader()->defaultSectionSize(), this);
    return twipsFromPixels(px, this);
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) return;
    colTwips_[size_t(col)] = std::max(0, twips);
    applyColumnLayout(col);
}

bool FlexGrid::ColHidden(int col) const {
    if (col < 0 || col >= Cols()) return false;
    return colHidden_[size_t(col)] || colTwips_[size_t(col)] == 0;
}

void FlexGrid::setColHidden(int col, bool hidden) {
    if (col < 0 || col >= Cols()) return;
    colHidden_[size_t(col)] = hidden ? 1 : 0;
    applyColumnLayout(col);
}

int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= Rows()) return 0;
    if (row < headerRows()) {
        if (headerHeightTwips_ >= 0) return headerHeightTwips_;
        return twipsFromPixels(horizontalHeader()->height(), this, Qt::Vertical);
    }
    return twipsFromPixels(rowHeight(row - headerRows()), this, Qt::Vertical);
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= Rows()) return;
    const int px = pixelsFromTwips(std::max(0, twips), this, Qt::Vertical);
    if (row < headerRows()) {
        headerHeightTwips_ = twips;
        horizontalHeader()->setFixedHeight(px);
        fitHeaderHeight();
        return;
    }
    verticalHeader()->resizeSection(row - headerRows(), px);
}

Qt::Alignment FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= Cols()) return {};
    const Qt::Alignment a = model_->colAlign_[size_t(col)];
    return a ? a : (Qt::AlignLeft | Qt::AlignVCenter);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment a) {
    if (col < 0 || col >= Cols()) return;
    model_->colAlign_[size_t(col)] = a;
    if (model_->rowCount() > 0) emit model_->dataChanged(model_->index(0, col), model_->index(model_->rowCount() - 1, col));
}

Qt::Alignment FlexGrid::FixedAlignment(int col) const {
    if (col < 0 || col >= Cols()) return {};
    const Qt::Alignment a = model_->fixedAlign_[size_t(col)];
    return a ? a : Qt::AlignCenter;
}

void FlexGrid::setFixedAlignment(int col, Qt::Alignment a) {
    if (col < 0 || col >= Cols()) return;
    model_->fixedAlign_[size_t(col)] = a;
    emit model_->headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGrid::setHeaderWordWrap(bool wrap) {
    model_->headerWrap_ = wrap;
    refreshHeader();
    fitHeaderHeight();
}

void FlexGrid::refreshHeader() {
    if (Cols() > 0) emit model_->headerDataChanged(Qt::Horizontal, 0, Cols() - 1);
}

QString FlexGrid::ColComboList(int col) const {
    if (col < 0 || col >= Cols()) return {};
    return model_->comboLists_[size_t(col)];
}

void FlexGrid::setColComboList(int col, const QString& list, const QString& codes) {
    if (col < 0 || col >= Cols()) return;
    model_->comboLists_[size_t(col)] = list;
    model_->comboCodes_[size_t(col)] = codes;
}

bool FlexGrid::ColCheckBox(int col) const {
    return col >= 0 && col < Cols() && model_->checkCols_[size_t(col)];
}

void FlexGrid::setColCheckBox(int col, bool on) {
    if (col < 0 || col >= Cols()) return;
    model_->checkCols_[size_t(col)] = on ? 1 : 0;
    if (model_->rowCount() > 0)
        emit model_->dataChanged(model_->index(0, col), model_->index(model_->rowCount() - 1, col));
}

bool FlexGrid::editable() const { return editable_; }

void FlexGrid::setEditable(bool on) {
    editable_ = on;
    model_->editable_ = on;
    setEditTriggers(on ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
}

// Formatting ---------------------------------------------------------------

namespace {
struct Block { int r1, c1, r2, c2; bool ok; };
Block clampBlock(const FlexGrid& g, int r1, int c1, int r2, int c2) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, g.Rows() - 1);
    c2 = std::min(c2, g.Cols() - 1);
    return Block{r1, c1, r2, c2, r1 <= r2 && c1 <= c2};
}

// One of the style layers set on a block of cells (clamped to the grid),
// the views told.
template <class T>
void setBlockStyle(const FlexGrid& g, FlexGridModel& m, StyleLayer<T> FlexGridModel::*layer, int r1, int c1, int r2,
                   int c2, const T& value) {
    const Block b = clampBlock(g, r1, c1, r2, c2);
    if (!b.ok) return;
    if ((m.*layer).holds(b.r1, b.c1, b.r2, b.c2, value)) return;
    (m.*layer).set(b.r1, b.c1, b.r2, b.c2, value);
    m.blockUpdated(b.r1, b.c1, b.r2, b.c2);
}
} // namespace

void FlexGrid::setCellBackColor(int row, int col, const QColor& c) { setCellBackColor(row, col, row, col, c); }

void FlexGrid::setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c) {
    setBlockStyle(*this, *model_, &FlexGridModel::back_, row1, col1, row2, col2, c);
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    const QColor* c = model_->back_.get(row, col);
    return c ? *c : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& c) { setCellForeColor(row, col, row, col, c); }

void FlexGrid::setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c) {
    setBlockStyle(*this, *model_, &FlexGridModel::fore_, row1, col1, row2, col2, c);
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    const QColor* c = model_->fore_.get(row, col);
    return c ? *c : QColor();
}

void FlexGrid::setCellFontBold(int row, int col, bool bold) { setCellFontBold(row, col, row, col, bold); }

void FlexGrid::setCellFontBold(int row1, int col1, int row2, int col2, bool bold) {
    setBlockStyle(*this, *model_, &FlexGridModel::bold_, row1, col1, row2, col2, bold);
}

bool FlexGrid::CellFontBold(int row, int col) const {
    const bool* b = model_->bold_.get(row, col);
    return b && *b;
}

void FlexGrid::setCellBlankText(int row, int col, const QString& text) {
    setBlockStyle(*this, *model_, &FlexGridModel::blankText_, row, col, row, col, text);
}

QString FlexGrid::CellBlankText(int row, int col) const {
    const QString* t = model_->blankText_.get(row, col);
    return t ? *t : QString();
}

bool FlexGrid::RowHasForeOrBlankText(int row) const {
    return model_->fore_.anyInRow(row) || model_->blankText_.anyInRow(row);
}

// Painting -----------------------------------------------------------------

void FlexGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // Qt's own way for one cell, while a cell of its own editing is open (it
    // writes the change into the editor), for a hidden grid and for a reader
    // of the screen (told of the change).
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid() || state() == EditingState ||
        !isVisible() || QAccessible::isActive()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const int first = rowAt(0);
    if (first < 0) return;   // no row in view
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) last = model_->rowCount() - 1;
    const int r1 = std::max(topLeft.row(), first), r2 = std::min(bottomRight.row(), last);
    if (r1 > r2) return;
    // The rows' band across the view: a hidden column within the block
    // needs no place of its own.
    const int x1 = topLeft.column() <= columnAt(0) ? 0 : std::max(0, columnViewportPosition(topLeft.column()));
    const int right = columnViewportPosition(bottomRight.column());
    const int x2 = right < 0 || bottomRight.column() >= columnAt(viewport()->width() - 1)
                       ? viewport()->width()
                       : right + columnWidth(bottomRight.column());
    const int y1 = rowViewportPosition(r1), y2 = rowViewportPosition(r2) + rowHeight(r2);
    if (x2 > x1 && y2 > y1) viewport()->update(QRect(x1, y1, x2 - x1, y2 - y1));
}

// Geometry -----------------------------------------------------------------

QRect FlexGrid::cellRect(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols() || isColumnHidden(col)) return {};
    if (row < headerRows()) {
        QHeaderView* h = horizontalHeader();
        const QRect r(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        return r.translated(h->viewport()->mapTo(this, QPoint(0, 0)));
    }
    const QRect r = visualRect(indexOf(row, col));
    if (r.isEmpty()) return {};
    return r.translated(viewport()->mapTo(this, QPoint(0, 0)));
}

int FlexGrid::TopRow() const {
    const int vr = rowAt(0);
    return vr < 0 ? FixedRows() : std::max(vr + headerRows(), FixedRows());
}

void FlexGrid::setTopRow(int row) {
    row = std::clamp(row, FixedRows(), std::max(FixedRows(), Rows() - 1));
    if (row - headerRows() < 0 || row >= Rows()) return;
    verticalScrollBar()->setValue(verticalHeader()->visualIndex(row - headerRows()));
}

int FlexGrid::LeftCol() const {
    const int c = columnAt(0);
    return c < 0 ? FixedCols() : c;
}

void FlexGrid::setLeftCol(int col) {
    if (col < 0 || col >= Cols()) return;
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col));
}

bool FlexGrid::ColIsVisible(int col) const {
    if (col < 0 || col >= Cols() || isColumnHidden(col)) return false;
    const int x = columnViewportPosition(col);
    return x >= 0 && x + columnWidth(col) <= viewport()->width();
}

bool FlexGrid::RowIsVisible(int row) const {
    if (row < headerRows()) return row >= 0 && row < Rows();
    if (row >= Rows()) return false;
    const int y = rowViewportPosition(row - headerRows());
    return y >= 0 && y + rowHeight(row - headerRows()) <= viewport()->height();
}

void FlexGrid::showCell(int row, int col) {
    if (row < headerRows() || row >= Rows() || col < 0 || col >= Cols()) return;
    scrollTo(indexOf(row, col), QAbstractItemView::EnsureVisible);
}

int FlexGrid::MouseRow() const { return mouseRow_; }
int FlexGrid::MouseCol() const { return mouseCol_; }

std::pair<int, int> FlexGrid::cellAt(const QPoint& p) const {
    QHeaderView* h = horizontalHeader();
    const QPoint inHeader = h->viewport()->mapFrom(this, p);
    if (h->isVisible() && h->viewport()->rect().contains(inHeader)) return {0, h->logicalIndexAt(inHeader.x())};
    const QPoint inView = viewport()->mapFrom(this, p);
    const int col = columnAt(inView.x());
    const int vr = rowAt(inView.y());
    return {vr < 0 ? -1 : vr + headerRows(), col};
}

void FlexGrid::cancelKey() { keyCancelled_ = true; }

// Events -------------------------------------------------------------------

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    const int row = gridRow(current);
    const int col = current.isValid() ? current.column() : -1;
    if (!listOffered(row, col)) listRow_ = listCol_ = -1;
    if (silent_) return;
    if (row == prevRow_ && col == prevCol_) return;
    // The way along the Enter order, for Shift+Tab to go back by.
    if (row != trailRow_) {
        trailRow_ = row;
        cameFrom_.assign(size_t(std::max(0, Cols())), -1);
    }
    if (enterOrder_ && row == prevRow_ && prevCol_ >= 0 && col >= 0 && col < int(cameFrom_.size()) &&
        enterOrder_(row, prevCol_) == col)
        cameFrom_[size_t(col)] = prevCol_;
    model_->typedChoice_ = {};
    if (prevRow_ >= 0 && prevCol_ >= 0) {
        reportingPrevious_ = true;
        emit leaveCell();
        reportingPrevious_ = false;
    }
    prevRow_ = row;
    prevCol_ = col;
    emit rowColChange();
    if (current.isValid()) emit enterCell();
}

void FlexGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (!silent_) emit selChange();
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex i = QTableView::moveCursor(action, modifiers);
    if (!i.isValid()) return i;
    int row = gridRow(i), col = i.column();
    if (row < FixedRows()) row = FixedRows();
    if (col < FixedCols()) col = FixedCols();
    if (row >= Rows() || col >= Cols()) return currentIndex();
    return indexOf(row, col);
}

QString FlexGrid::takeTypedKey() { return takeOpeningKey(); }

int FlexGrid::columnBefore(int row, int col) const {
    const int first = FixedCols(), last = Cols();
    auto shown = [this](int c) { return !ColHidden(c); };
    // Back the way the cursor came, where Enter came to the cell.
    if (enterOrder_ && row == trailRow_ && col >= 0 && col < int(cameFrom_.size())) {
        const int from = cameFrom_[size_t(col)];
        if (from >= first && from < last && shown(from) && enterOrder_(row, from) == col) return from;
    }
    // A column the Enter order walks: one Enter comes to, or the row's first.
    auto walked = [&](int c) {
        if (!enterOrder_) return true;
        for (int x = first; x < last; ++x)
            if (x != c && shown(x) && enterOrder_(row, x) == c) return true;
        for (int x = first; x < c; ++x)
            if (shown(x)) return false;
        return true;
    };
    // The column Enter comes from, one the order walks first: the nearest
    // on the left, else (an order that turns back) the nearest on the right.
    int best = -1, bestRank = 4;
    for (int c = first; c < last; ++c) {
        if (c == col || !shown(c)) continue;
        if (enterOrder_ ? enterOrder_(row, c) != col : c > col) continue;
        const int rank = (walked(c) ? 0 : 2) + (c < col ? 0 : 1);
        if (rank < bestRank || (rank == bestRank && (c < col ? c > best : false))) {
            best = c;
            bestRank = rank;
        }
    }
    return best < 0 ? col : best;
}

int FlexGrid::typedColumnBefore(int row, int col) const {
    int at = col;
    for (int guard = 0; guard < Cols(); ++guard) {
        const int before = columnBefore(row, at);
        if (before == at) break;
        at = before;
        if (cellTyped(row, at)) return at;
    }
    return col;
}

void FlexGrid::tabOverProgramsCells() {
    for (int guard = 0; guard < Cols() && window()->focusWidget() == this; ++guard) {
        const int row = Row(), col = Col();
        if (row < FixedRows() || col < FixedCols() || cellTyped(row, col)) return;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        keyPressEvent(&enter);
        if (Row() != row || Col() != col) continue;
        int next = col + 1;
        while (next < Cols() && (ColHidden(next) || !cellTyped(row, next))) ++next;
        if (next >= Cols()) return;
        select(row, next);
        showCell(row, next);
    }
}

bool FlexGrid::event(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QTableView::event(e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    if (!tab || (k->modifiers() & Qt::AltModifier)) return QTableView::event(e);
    const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    if (k->modifiers() & Qt::ControlModifier) {
        QWidget::focusNextPrevChild(!back);
        return true;
    }
    if (inKeyPress_) {
        keyPressEvent(k);   // handled once the key before is, as typed
        return true;
    }
    e->accept();
    if (!back) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        keyPressEvent(&enter);
        tabOverProgramsCells();
        return true;
    }
    // Back the way Enter (and Tab) came (without an order, the shown
    // column before); from the row's first, the row above's last typed.
    int row = Row(), col = Col();
    if (const int before = typedColumnBefore(row, col); before != col) {
        select(row, before);
        showCell(row, before);
        return true;
    }
    for (int guard = 0; guard < Cols() * 2 && row >= FixedRows(); ++guard) {
        if (--col < FixedCols()) {
            if (row - 1 < FixedRows()) break;
            --row;
            col = Cols() - 1;
        }
        if (!ColHidden(col) && cellTyped(row, col)) {
            select(row, col);
            showCell(row, col);
            break;
        }
    }
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    if (inKeyPress_) {
        // A key the user typed while the handlers still run for the one
        // before (a list the key opened has just closed, its loop not yet
        // left) is handled once they are done, in the order typed. One a box
        // over the grid passed on is not typed twice.
        typeLater(this, *e);
        e->accept();
        return;
    }
    // The letters that go on spelling the entry typing has just chosen in
    // this list cell belong to that choice ("N", "o" is "No"); they start no
    // choice of their own.
    auto& choice = model_->typedChoice_;
    if (choice.row >= 0) {
        const QModelIndex at = currentIndex();
        const QString t = e->text();
        const QString next = choice.typed + t;
        const bool goesOn = at.row() == choice.row && at.column() == choice.col && state() != EditingState &&
                            t.size() == 1 && t.at(0).isPrint() &&
                            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                            (choice.entry.startsWith(next, Qt::CaseInsensitive) ||
                             (!choice.code.isEmpty() && choice.code.startsWith(next, Qt::CaseInsensitive)));
        if (goesOn) {
            choice.typed = next;
            e->accept();
            return;
        }
        choice = {};
    }
    inKeyPress_ = true;
    struct Leave {
        bool& b;
        ~Leave() { b = false; }
    } leave{inKeyPress_};
    keyCancelled_ = false;
    emit keyDown(e->key(), e->modifiers());
    if (keyCancelled_) {
        e->accept();
        return;
    }
    if (typesSomething(e)) {
        e->setAccepted(false);
        emit keyPress(e);
        if (keyCancelled_ || e->isAccepted()) {
            e->accept();
            return;
        }
        e->accept();
    }
    QTableView::keyPressEvent(e);
}

void FlexGrid::keyboardSearch(const QString&) {
    // Typing never jumps to a row: the editors give every key its own meaning.
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    const auto [row, col] = cellAt(p);
    mouseRow_ = row;
    mouseCol_ = col;
    emit mouseDown(e->button(), p.x(), p.y());
    // Only the left button moves the cursor; a fixed cell never becomes current.
    if (e->button() != Qt::LeftButton) return;
    if (row >= 0 && col >= 0 && isFixed(row, col)) return;
    QTableView::mousePressEvent(e);
}

void FlexGrid::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    const auto [row, col] = cellAt(p);
    if (e->button() == Qt::LeftButton && row >= FixedRows() && col >= FixedCols()) emit dblClick();
    QTableView::mouseDoubleClickEvent(e);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, me->position().toPoint());
        mouseRow_ = 0;
        mouseCol_ = horizontalHeader()->logicalIndexAt(me->position().toPoint().x());
        emit mouseDown(me->button(), p.x(), p.y());
    }
    return QTableView::eventFilter(watched, event);
}

// Qt's view repaints the whole grid, its headings and its view each time
// it takes or loses the keyboard, which it does at every cell typed (the
// cell editor has the keyboard meanwhile). Whether the grid has it shows
// only in its current cell (the focus frame) and, in some styles, its own
// frame: those are repainted, the rest stays as painted.
void FlexGrid::repaintFocusLook() {
    update(QRegion(rect()) - QRegion(contentsRect()));
    const QModelIndex current = currentIndex();
    if (current.isValid()) viewport()->update(visualRect(current));
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        // No current cell yet: Qt's own way, which finds the first one.
        QTableView::focusInEvent(e);
    } else {
        setAttribute(Qt::WA_InputMethodEnabled, bool(current.flags() & Qt::ItemIsEditable));
        repaintFocusLook();
    }
    emit gotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    repaintFocusLook();
    emit lostFocus();
}

// --- CellEditor ------------------------------------------------------------

CellEditor::CellEditor(FlexGrid* grid, QWidget* editor) : QObject(grid), grid_(grid), editor_(editor) {
    if (!editor_) editor_ = new CellLineEdit;
    editor_->setParent(grid->viewport());
    editor_->hide();
    editor_->installEventFilter(this);
    if (auto* combo = comboBox(); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
    connect(grid_, &FlexGrid::rowInserted, this, &CellEditor::rowInserted);
    connect(grid_, &FlexGrid::rowRemoved, this, &CellEditor::rowRemoved);
}

// The editor stays over its own row as rows are inserted or removed above
// it; when its row itself goes, it closes, its text belonging nowhere (the
// grid keeps the keyboard).
void CellEditor::rowInserted(int row) {
    if (row_ < 0 || row > row_) return;
    ++row_;
    if (isOpen()) place(row_, col_);
}

void CellEditor::rowRemoved(int row) {
    if (row_ < 0 || row > row_) return;
    if (row < row_) {
        --row_;
        if (isOpen()) place(row_, col_);
        return;
    }
    if (!isOpen()) return;
    dropping_ = true;
    if (editor_->hasFocus() || editor_->isAncestorOf(QApplication::focusWidget())) grid_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
    dropping_ = false;
}

QLineEdit* CellEditor::lineEdit() const { return qobject_cast<QLineEdit*>(editor_); }
QComboBox* CellEditor::comboBox() const { return qobject_cast<QComboBox*>(editor_); }

void CellEditor::place(int row, int col) {
    const QRect r = grid_->cellRect(row, col);
    if (r.isEmpty()) return;
    editor_->setGeometry(QRect(grid_->viewport()->mapFrom(grid_, r.topLeft()), r.size()));
}

void CellEditor::open(int row, int col, const QString& text, Qt::Alignment align, const QColor& back) {
    row_ = row;
    col_ = col;
    grid_->showCell(row, col);
    place(row, col);
    setText(text);
    if (auto* le = lineEdit()) le->setAlignment(align);
    QPalette p = editor_->palette();
    p.setColor(QPalette::Base, back.isValid() ? back : grid_->palette().color(QPalette::Base));
    p.setColor(QPalette::Text, Qt::black);
    editor_->setPalette(p);
    editor_->show();
    editor_->raise();
    activateItsWindow();
    watchWindow();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CellEditor::typeKey(const QString& ch) {
    if (ch.isEmpty()) return;
    QWidget* target = editor_;
    if (auto* combo = comboBox(); combo && combo->lineEdit()) target = combo->lineEdit();
    const QChar c = ch.at(0);
    int key = c.toUpper().unicode();
    if (c == QLatin1Char('\r')) key = Qt::Key_Return;
    else if (c == QLatin1Char('\b')) key = Qt::Key_Backspace;
    else if (c == QChar(27)) key = Qt::Key_Escape;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QCoreApplication::sendEvent(target, &release);
}

void CellEditor::typeOpeningKey(const QString& ch, const QString& cellText) {
    QLineEdit* box = lineEdit();
    if (box) box->selectAll();
    const QString before = text();
    swallowed_ = false;
    typeKey(ch);
    const bool printable = !ch.isEmpty() && ch.at(0).isPrint();
    if (printable && swallowed_ && isOpen() && text() == before) {
        setText(cellText);
        if (box) box->selectAll();
    }
}

void CellEditor::leaveToRow(int step) { leaveToCell(row_ + step, col_); }

void CellEditor::leaveToCell(int row, int col) {
    const int from = col_;
    // The focus back on the grid: its window's own commit of the editor, as
    // when the user clicks the grid.
    grid_->setFocus(Qt::OtherFocusReason);
    if (isOpen() || from < 0) return;   // the text was refused: the editor stays on its cell
    if (row < grid_->FixedRows() || row >= grid_->Rows() || col < grid_->FixedCols() || col >= grid_->Cols()) return;
    grid_->select(row, col);
    grid_->showCell(row, col);
}

// Qt moves the focus of a window that is not the active one without a
// FocusOut, so that an editor there would never hear that the focus left
// it, by any key or click. A window the window system hands keys and
// clicks to has the keyboard, but it is not the active one until the
// window system says so, which may come after the next keys (just after a
// box over it closed, when no window is the active one). It is made the
// active one as the editor opens, and, while it is open, before a key or
// click reaches its widgets; the focus then moves with its events.
void CellEditor::activateItsWindow() {
    QWidget* top = grid_->window();
    if (QApplication::activeWindow() || !top->isVisible() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    QApplication::setActiveWindow(top);
}

void CellEditor::watchWindow() {
    QWindow* w = grid_->window()->windowHandle();
    if (!w || w == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = w;
    w->installEventFilter(this);
}

void CellEditor::keepRefused() {
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* box = lineEdit() ? lineEdit() : comboBox() ? comboBox()->lineEdit() : nullptr) box->selectAll();
}

void CellEditor::hide() { editor_->hide(); }
bool CellEditor::isOpen() const { return editor_->isVisible(); }

QString CellEditor::text() const {
    if (auto* le = lineEdit()) return le->text();
    if (auto* combo = comboBox()) return combo->currentText();
    return {};
}

void CellEditor::setText(const QString& text) {
    if (auto* le = lineEdit()) le->setText(text);
    else if (auto* combo = comboBox()) {
        if (combo->isEditable()) combo->setEditText(text);
        else combo->setCurrentIndex(combo->findText(text));
    }
}

void CellEditor::cancelKey() { cancelled_ = true; }

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        const QEvent::Type t = event->type();
        if ((t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) && isOpen())
            activateItsWindow();
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        cancelled_ = false;
        swallowed_ = false;
        emit keyDown(e->key(), e->modifiers());
        if (cancelled_) {
            e->accept();      // swallowed: it must not go on to the grid either
            swallowed_ = true;
            return true;
        }
        const bool inBox = watched == editor_ || (comboBox() && watched == comboBox()->lineEdit());
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && inBox &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Never the window's focus chain: the cell is stored and the
            // cursor moves along the row, as with Enter.
            e->accept();
            swallowed_ = true;
            if (e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier)) {
                typeKey(QStringLiteral("\r"));
                if (!isOpen()) grid_->tabOverProgramsCells();
            } else {
                leaveToCell(row_, grid_->typedColumnBefore(row_, col_));
            }
            return true;
        }
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ShiftModifier && inBox) {
            // Never the box's Cut: the row's delete, as from the resting
            // cell (the grid asks; the row gone takes its editor with it).
            e->accept();
            swallowed_ = true;
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
            QCoreApplication::sendEvent(grid_, &del);
            return true;
        }
        if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && lineEdit() && watched == editor_ &&
            !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            e->accept();
            swallowed_ = true;
            leaveToRow(e->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (typesSomething(e)) {
            e->setAccepted(false);
            emit keyPress(e);
            const bool swallowed = cancelled_ || e->isAccepted();
            e->accept();
            if (swallowed) {
                swallowed_ = true;
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == editor_) emit gotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == editor_ && !dropping_) emit lostFocus();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- pasting a row -----------------------------------------------------------

std::vector<int> columnRange(int first, int last) {
    std::vector<int> out;
    for (int c = first; c <= last; ++c) out.push_back(c);
    return out;
}

bool confirmRowPaste(const FlexGrid& grid, int row, const std::vector<int>& cols, QWidget* owner) {
    if (row < grid.FixedRows() || row >= grid.Rows()) return true;
    const bool holdsEntries = std::any_of(cols.begin(), cols.end(), [&](int c) {
        const QString t = grid.TextMatrix(row, c).trimmed();
        if (t.isEmpty()) return false;
        bool number = false;
        const double v = t.toDouble(&number);
        return !number || v != 0.0;
    });
    if (!holdsEntries) return true;
    return msgBox(QStringLiteral("This row already holds entries. Do you want to replace them with the copied row?"),
                  MsgButtons::YesNo, MsgIcon::Question, QString(), owner ? owner : grid.window(),
                  MsgResult::No) == MsgResult::Yes;
}

} // namespace tds::ui
