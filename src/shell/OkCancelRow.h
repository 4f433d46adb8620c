#pragma once
// The "确定 &O" / "取消 &C" pair, right-aligned, that the shell's dialogs end with.

class QHBoxLayout;
class QPushButton;
class QWidget;

struct OkCancelRow {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QHBoxLayout *layout = nullptr;
};

// With `okIsDefault` Enter anywhere presses OK; without it neither button takes
// Enter on its own, because those dialogs route Enter through their fields.
OkCancelRow MakeOkCancelRow(QWidget *parent, bool okIsDefault);
