#pragma once
// The readers behind SheetReader::open, one per file format.

#include "SheetReader.h"

std::shared_ptr<SheetReader> OpenXlsxWorkbook(const QString &fileName);
std::shared_ptr<SheetReader> OpenXlsWorkbook(const QString &fileName);
std::shared_ptr<SheetReader> OpenCsvFile(const QString &fileName);
