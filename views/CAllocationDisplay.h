// The list of heap blocks: one line per block, free ones included, in address order, showing
// the data address, the size, the size asked for and "Allocated" or "Free". The list owns the
// BlockInfo record behind each item and deletes it when the item leaves the list.
#pragma once

#include "platform/OwnerDrawListBox.h"

#include <QString>

#include <array>
#include <vector>

struct BlockInfo;

class CAllocationDisplay : public platform::OwnerDrawListBox {
    Q_OBJECT
public:
    enum Column { kAddress, kSize, kRequested, kState, kColumnCount };
    using ColumnTexts = std::array<QString, kColumnCount>;

    explicit CAllocationDisplay(QWidget *parent = nullptr);
    // Empties the list here, while DeleteItem is still this class's, so every record is freed.
    ~CAllocationDisplay() override;

    // Selects the first item whose record's data equals the address, without notifying, and
    // returns its index; clears the selection and returns -1 when none does.
    int SelectByAddress(const void *address);

    // Marks these rows as changed by the last operation, until the next call.
    void SetMarkedRows(std::vector<std::size_t> rows);
    const std::vector<std::size_t> &MarkedRows() const { return markedRows; }

    // The four column texts as the list draws them ("%p ", "%Id ", "%Id ", state word).
    static ColumnTexts ItemTexts(const BlockInfo &record);
    // The same for item index; all empty when the index is out of range.
    ColumnTexts ItemTexts(int index) const;
    // The same four texts, for assistive technology.
    QStringList AccessibleItemTexts(int index) const override;

protected:
    void DrawItem(const platform::DrawItemStruct &item) override;
    int CompareItem(const void *item1, const void *item2) const override;
    void DeleteItem(void *item) override;

private:
    std::vector<std::size_t> markedRows; // ascending
};
