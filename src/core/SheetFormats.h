#pragma once
// The readers behind SheetReader::open, one per file format.

#include "SheetReader.h"

std::unique_ptr<SheetReader> OpenXlsxWorkbook(const QString &fileName);
std::unique_ptr<SheetReader> OpenXlsWorkbook(const QString &fileName);
std::unique_ptr<SheetReader> OpenCsvFile(const QString &fileName);
