#pragma once
// "首项 &F", "前项 &P", "后项 &X", "末项 &L" on a screen's tool bar: they move
// the current row of a record set among its loaded rows (the grid showing
// the record set follows). The commands are named btnFirst … btnLast.

class RecordSet;
class ScreenFrame;

void AddRecordNavigation(ScreenFrame *frame, RecordSet *rs);
