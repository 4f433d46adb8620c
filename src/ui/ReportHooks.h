#pragma once
// The report engine sits below the screen toolkit; it reaches the program's
// message and file-dialog services through hooks installed here, once, by
// the program's start-up (and by tests that preview reports).
void InstallReportServices();
