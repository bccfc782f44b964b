// Process-wide values, set once at start-up and only read afterwards.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// 0: any processor but 64-bit Arm (x86 included); 1: "aarch64".
extern int g_cpuType;
// 0: Ubuntu or unknown desktop; 1: MATE; 2: UKUI; 3: Deepin.
extern int g_desktopType;
// When this binary was compiled.
extern const QDate g_buildDate;
extern const QTime g_buildTime;

inline constexpr const char *kTarnelVersion = "1.1.0";

// Classification of the machine field of uname().
int classify_cpu_type(const QString &machine);
// Classification of DESKTOP_SESSION; the first of "ubuntu", "mate", "ukui",
// "deepin" found (case-sensitive) decides, none means 0.
int classify_desktop_type(const QString &desktopSession);
// "青禾五笔" for MATE, UKUI and Deepin; "Tarnel" otherwise.
QString application_name_for(int desktopType);

// Compiler date text such as "Dec  6 2026" (two blanks before a one-digit day).
QDate parse_build_date(const QString &compilerDate);
QTime parse_build_time(const QString &compilerTime);
// "v1.1.0_build2026-12-06 09:41:00"
QString version_text();

// Reads uname() and DESKTOP_SESSION into the two globals. Logs a warning
// when uname() fails.
void init_platform_types();
