/*
 * configfile.h - the configuration file ZEVRINDO.INI beside the executable:
 * its reader, its writer and the parser of Sticky lines.
 *
 * The file is plain text, one "Key=value" setting per line, CR LF line ends,
 * a fixed four-line header and a fixed key order as written; the reader takes
 * the keys in any order, ignores what it does not know and brings numbers into
 * their ranges. All of it runs on the main thread.
 */
#ifndef ZEVRINDO_CONFIGFILE_H
#define ZEVRINDO_CONFIGFILE_H

#include <os2.h>
#include <time.h>

#include "config/settings.h"
#include "state/state.h"

#define CONFIGFILENAME    "ZEVRINDO.INI"
#define CCHCONFIGLINE     80              /* lines are read in pieces of at most 79 characters */

/* Results of readConfig. */
#define CONFIG_READ    1    /* the file was read */
#define CONFIG_CREATED 101  /* there was no readable file; a new one holds the current settings */
#define CONFIG_FAILED  102  /* the file could neither be read nor created */

/* The clock of the header's date: fills now with the local date and time.
 * Points to the system's local time; tests point it at a fixed clock. */
extern VOID (*configNow)(struct tm *now);

/* Loads the defaults (StickyList kept), builds configPath from programPath
 * and reads the file. Returns CONFIG_READ (1); when the file cannot be opened
 * writes a new one with the current settings and returns CONFIG_CREATED (101)
 * or, if that fails too, CONFIG_FAILED (102). */
int readConfig(PCSZ programPath);

/* Writes the current settings to configPath, with the pager frame's current
 * position and size and the colour names rewritten from their indexes. The new
 * file replaces the old one only once it is complete. Returns 1 and clears
 * configChanged; returns 0 when the file cannot be written, and then changes
 * nothing, neither the old file nor Settings. */
int writeConfig(VOID);

/* Appends text, cut at its line feed and to 29 characters, as the next entry
 * of StickyList; ignored when the list already holds MAX_STICKY entries. */
VOID parseSticky(PCSZ text);

#endif
