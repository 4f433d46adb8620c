#pragma once
// The caption a person sees beside an input ("有效日期"), for messages that
// must say which field they mean: the label whose buddy the field is, else
// the label standing left of it in its grid row, else its accessible name.

#include <QString>

class QWidget;

QString FieldCaption(const QWidget *field);
