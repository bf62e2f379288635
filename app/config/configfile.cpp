/*
 * configfile.cpp - reading and writing ZEVRINDO.INI.
 *
 * One table, configKeys, lists every key in the order the writer lays the
 * file out, with the field it sets and the rule by which the reader takes it.
 * The reader works like a text-mode stream: a CR in front of an LF is
 * dropped, and lines are taken in pieces of at most 79 characters. The writer
 * puts the whole file into a temporary file beside the old one and renames it
 * over the old one only when it is complete, so a crash or a full disk never
 * leaves half a configuration.
 */
#include "config/configfile.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The system's local time; the default clock of the header's date. */
static VOID localNow(struct tm *now)
{
    time_t t = time(NULL);
    struct tm *local = localtime(&t);

    if (local != NULL)
        *now = *local;
    else
        memset(now, 0, sizeof *now);
}

VOID (*configNow)(struct tm *now) = localNow;

/* How the reader takes a key's value and the writer writes it. */
enum {
    KEY_NUMBER,   /* decimal number kept within low..high */
    KEY_HOTKEY,   /* a nonzero number adds the bit low to hotkeyMask */
    KEY_TEXT,     /* text up to the end of the line */
    KEY_COLOR,    /* colour name; its index is derived from it */
    KEY_STICKY    /* one more StickyList entry */
};

typedef struct _CONFIGKEY {
    PCSZ key;           /* the key with its equals sign */
    ULONG type;         /* KEY_* */
    size_t field;       /* offset in SETTINGS of the value, the name or the text */
    LONG low;           /* KEY_NUMBER: lowest value kept; KEY_HOTKEY: the KC_* bit */
    LONG high;          /* KEY_NUMBER: highest value kept */
    size_t indexField;  /* KEY_COLOR: offset of the colour index */
    std::atomic<LONG> *step; /* X/Y-EdgeScroll: the pan step derived from the value */
    const LONG *screen; /* X/Y-EdgeScroll: the screen size the step is a part of */
} CONFIGKEY;

#define FIELD(f) offsetof(SETTINGS, f)
#define NUMBER(k, f)            { k, KEY_NUMBER, FIELD(f), INT32_MIN, INT32_MAX, 0, NULL, NULL }
#define RANGE(k, f, lo, hi)     { k, KEY_NUMBER, FIELD(f), lo, hi, 0, NULL, NULL }
#define EDGESCROLL(k, f, st, s) { k, KEY_NUMBER, FIELD(f), INT32_MIN, 100, 0, &st, &s }
#define HOTKEY(k, bit)          { k, KEY_HOTKEY, FIELD(hotkeyMask), bit, 0, 0, NULL, NULL }
#define TEXT(k, f)              { k, KEY_TEXT, FIELD(f), 0, 0, 0, NULL, NULL }
#define COLOR(k, f, i)          { k, KEY_COLOR, FIELD(f), 0, 0, FIELD(i), NULL, NULL }

/* Every key, in the order of the lines the writer writes after the header.
 * X-Start and Y-Start are brought into the grid once the whole file is read. */
static const CONFIGKEY configKeys[] = {
    RANGE("X-Desktops=", X_Desktops, 1, 9),
    RANGE("Y-Desktops=", Y_Desktops, 1, 9),
    NUMBER("X-Start=", X_Start),
    NUMBER("Y-Start=", Y_Start),
    EDGESCROLL("X-EdgeScroll=", X_EdgeScroll, panStepX, screenCx),
    EDGESCROLL("Y-EdgeScroll=", Y_EdgeScroll, panStepY, screenCy),
    RANGE("EdgePush=", EdgePush, 1, 9),
    RANGE("SleepTime=", SleepTime, 10, 500),
    NUMBER("RepositionMouse=", RepositionMouse),
    NUMBER("ClickActivate=", ClickActivate),
    HOTKEY("Hotkey-CONTROL=", KC_CTRL),
    HOTKEY("Hotkey-SHIFT=", KC_SHIFT),
    HOTKEY("Hotkey-ALT=", KC_ALT),
    NUMBER("ReturnKeystrokes=", ReturnKeystrokes),
    NUMBER("Hotkey-GrabFocus=", Hotkey_GrabFocus),
    RANGE("Priority=", Priority, 0, 31),
    NUMBER("RecoverOnShutdown=", RecoverOnShutdown),
    NUMBER("SwitchToFocus=", SwitchToFocus),
    NUMBER("StartMinimized=", StartMinimized),
    NUMBER("Flash=", Flash),
    NUMBER("FlashDelay=", FlashDelay),
    NUMBER("ShowTitlebar=", ShowTitlebar),
    NUMBER("Float=", Float),
    NUMBER("HoldWPS=", HoldWPS),
    TEXT("WPSName=", WPSName),
    NUMBER("ShowWindows=", ShowWindows),
    NUMBER("ShowWindowText=", ShowWindowText),
    NUMBER("PanAtTop=", PanAtTop),
    NUMBER("PanAtBottom=", PanAtBottom),
    NUMBER("PanAtLeft=", PanAtLeft),
    NUMBER("PanAtRight=", PanAtRight),
    NUMBER("WrapAround=", WrapAround),
    NUMBER("Pager_X=", Pager_X),
    NUMBER("Pager_Y=", Pager_Y),
    NUMBER("Pager_X_Size=", Pager_X_Size),
    NUMBER("Pager_Y_Size=", Pager_Y_Size),
    COLOR("ColorNormal=", ColorNormal, colorNormalIndex),
    COLOR("ColorCurrent=", ColorCurrent, colorCurrentIndex),
    COLOR("ColorDivider=", ColorDivider, colorDividerIndex),
    COLOR("ColorNormalApp=", ColorNormalApp, colorNormalAppIndex),
    COLOR("ColorCurrentApp=", ColorCurrentApp, colorCurrentAppIndex),
    COLOR("ColorAppBorder=", ColorAppBorder, colorAppBorderIndex),
    TEXT("Facename=", Facename),
    { "Sticky=", KEY_STICKY, 0, 0, 0, 0, NULL, NULL },
};
#define CONFIGKEYCOUNT (sizeof configKeys / sizeof configKeys[0])

/* The numeric field or the text field at offset field of a record. */
static SETTINGLONG *numberField(SETTINGS *s, size_t field)
{
    return (SETTINGLONG *)((BYTE *)s + field);
}

static CHAR *textField(SETTINGS *s, size_t field)
{
    return (CHAR *)((BYTE *)s + field);
}

/* Copies text up to its NUL or line feed into a field of cb bytes, cut to
 * cb - 1 characters. */
static VOID copyText(CHAR *field, PCSZ text, size_t cb)
{
    size_t cch = 0;

    while (cch < cb - 1 && text[cch] != '\0' && text[cch] != '\n')
        cch++;
    memcpy(field, text, cch);
    field[cch] = '\0';
}

/* Decimal value of text: leading white space, an optional sign, digits up to
 * the first non-digit; no digits give 0. Values beyond a LONG stop at its
 * smallest or largest value. */
static LONG configNumber(PCSZ text)
{
    long long value = 0;
    BOOL negative = FALSE;

    while (isspace((UCHAR)*text))
        text++;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    for (; *text >= '0' && *text <= '9'; text++)
        if (value <= 0x80000000LL)
            value = value * 10 + (*text - '0');
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (LONG)value;
}

static LONG keepWithin(LONG value, LONG low, LONG high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

VOID parseSticky(PCSZ text)
{
    if (Settings.stickyCount >= MAX_STICKY)
        return;
    copyText(Settings.StickyList[Settings.stickyCount], text, CCHTEXTFIELD);
    Settings.stickyCount++;
}

/* Applies the value of one recognised key to Settings. */
static VOID applyConfigValue(const CONFIGKEY *k, PCSZ value)
{
    LONG number;

    switch (k->type) {
    case KEY_NUMBER:
        number = keepWithin(configNumber(value), k->low, k->high);
        *numberField(&Settings, k->field) = number;
        if (k->step != NULL)
            *k->step = panStep(*k->screen, number);
        break;
    case KEY_HOTKEY:
        if (configNumber(value) != 0)
            Settings.hotkeyMask |= k->low;
        break;
    case KEY_TEXT:
        copyText(textField(&Settings, k->field), value, CCHTEXTFIELD);
        break;
    case KEY_COLOR:
        *numberField(&Settings, k->indexField) = colorIndexFromName(value);
        copyText(textField(&Settings, k->field), value, CCHCOLORNAME);
        break;
    case KEY_STICKY:
        parseSticky(value);
        break;
    }
}

/* Applies one line (or piece of a line) of the file. */
static VOID applyConfigLine(CHAR *line)
{
    CHAR *lf;

    if (line[0] == ';' || line[0] == '#' || strchr(line, '=') == NULL)
        return;
    lf = strchr(line, '\n');
    if (lf != NULL)
        *lf = '\0';
    for (size_t i = 0; i < CONFIGKEYCOUNT; i++) {
        size_t cchKey = strlen(configKeys[i].key);
        if (strncmp(line, configKeys[i].key, cchKey) == 0) {
            applyConfigValue(&configKeys[i], line + cchKey);
            return;
        }
    }
}

/* Reads the next piece of the file into line (CCHCONFIGLINE bytes): up to
 * and including the next line feed, at most 79 characters, CR LF taken as
 * LF. Returns FALSE at the end of the file. */
static BOOL readConfigPiece(FILE *file, CHAR *line)
{
    int cch = 0;
    int c;

    while (cch < CCHCONFIGLINE - 1 && (c = getc(file)) != EOF) {
        if (c == '\r') {
            int next = getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                ungetc(next, file);
        }
        line[cch++] = (CHAR)c;
        if (c == '\n')
            break;
    }
    line[cch] = '\0';
    return cch > 0;
}

/* Makes the directories of a configuration path that are missing, each
 * private to the user (mode 0700); the file's own name is left alone. */
static VOID makeConfigDirs(CHAR *path)
{
    CHAR *slash;

    for (slash = strchr(path + 1, '/'); slash != NULL; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(path, 0700);
        *slash = '/';
    }
}

/* configPath in the user's configuration directory,
 * $XDG_CONFIG_HOME/zevrindo/ZEVRINDO.INI ($HOME/.config without it), with its
 * directories made. FALSE, and configPath unchanged, when neither names an
 * absolute directory, the name does not fit or the directory cannot be made. */
static BOOL userConfigPath(VOID)
{
    CHAR path[sizeof configPath];
    PCSZ base = getenv("XDG_CONFIG_HOME");
    struct stat st;
    int cch;

    if (base != NULL && base[0] == '/')
        cch = snprintf(path, sizeof path, "%s/zevrindo/" CONFIGFILENAME, base);
    else if ((base = getenv("HOME")) != NULL && base[0] == '/')
        cch = snprintf(path, sizeof path, "%s/.config/zevrindo/" CONFIGFILENAME, base);
    else
        return FALSE;
    if (cch < 0 || (size_t)cch >= sizeof path)
        return FALSE;
    makeConfigDirs(path);
    *strrchr(path, '/') = '\0';
    if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode))
        return FALSE;
    strcat(path, "/" CONFIGFILENAME);
    strcpy(configPath, path);
    return TRUE;
}

/* configPath = the directory of path + "/ZEVRINDO.INI"; a path without a
 * directory names the file in the current directory. An installed program
 * (one with the installed module directory ../lib/pmx beside its directory),
 * and a program whose directory holds no such file and is not writable, keep
 * the file in the user's configuration directory instead. Left empty when the
 * directory does not fit, so that nothing but the right file is ever used. */
static VOID buildConfigPath(PCSZ path)
{
    PCSZ slash = strrchr(path, '/');
    CHAR dir[sizeof configPath];
    CHAR modules[sizeof configPath + 16];
    struct stat st;
    size_t cchDir;

    configPath[0] = '\0';
    if (slash == NULL) {
        strcpy(configPath, CONFIGFILENAME);
        strcpy(dir, ".");
    } else {
        cchDir = (size_t)(slash - path);
        if (cchDir + 1 + strlen(CONFIGFILENAME) >= sizeof configPath)
            return;
        memcpy(configPath, path, cchDir);
        strcpy(configPath + cchDir, "/" CONFIGFILENAME);
        memcpy(dir, path, cchDir);
        dir[cchDir] = '\0';
        if (cchDir == 0)
            strcpy(dir, "/");
    }
    snprintf(modules, sizeof modules, "%s/../lib/pmx", dir);
    if (stat(modules, &st) == 0 && S_ISDIR(st.st_mode))
        userConfigPath();
    else if (access(configPath, F_OK) != 0 && access(dir, W_OK) != 0)
        userConfigPath();
}

int readConfig(PCSZ programPath)
{
    CHAR line[CCHCONFIGLINE];
    FILE *file;

    loadDefaults();
    buildConfigPath(programPath);
    file = configPath[0] != '\0' ? fopen(configPath, "rb") : NULL;
    if (file == NULL)
        return writeConfig() ? CONFIG_CREATED : CONFIG_FAILED;

    Settings.stickyCount = 0;
    Settings.hotkeyMask = 0;
    while (readConfigPiece(file, line))
        applyConfigLine(line);
    fclose(file);

    Settings.X_Start = keepWithin(Settings.X_Start, 1, Settings.X_Desktops);
    Settings.Y_Start = keepWithin(Settings.Y_Start, 1, Settings.Y_Desktops);
    return CONFIG_READ;
}

/* The header's date: weekday, month, day, time and year in 24 characters,
 * "Tue Mar  5 09:07:03 1996". */
static VOID formatConfigDate(const struct tm *t, CHAR *text, size_t cb)
{
    static const CHAR days[7][4] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static const CHAR months[12][4] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    snprintf(text, cb, "%.3s %.3s %2d %02d:%02d:%02d %d",
             (unsigned)t->tm_wday < 7 ? days[t->tm_wday] : "???",
             (unsigned)t->tm_mon < 12 ? months[t->tm_mon] : "???",
             t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec, t->tm_year + 1900);
}

/* Writes the whole file for the record s. */
static VOID writeConfigLines(FILE *file, SETTINGS *s, PCSZ date)
{
    fputs(";;\r\n", file);
    fputs(";; Configuration file for Zevrindo .40\xE1\r\n", file);
    fprintf(file, ";; Automagically Generated %s\r\n;;\r\n\r\n", date);

    for (size_t i = 0; i < CONFIGKEYCOUNT; i++) {
        const CONFIGKEY *k = &configKeys[i];
        switch (k->type) {
        case KEY_NUMBER:
            fprintf(file, "%s%d\r\n", k->key, (int)*numberField(s, k->field));
            break;
        case KEY_HOTKEY:
            fprintf(file, "%s%d\r\n", k->key, (s->hotkeyMask & k->low) ? 1 : 0);
            break;
        case KEY_TEXT:
        case KEY_COLOR:
            fprintf(file, "%s%s\r\n", k->key, textField(s, k->field));
            break;
        case KEY_STICKY:
            for (int entry = 0; entry < s->stickyCount; entry++)
                fprintf(file, "%s%s\r\n", k->key, s->StickyList[entry]);
            break;
        }
    }
}

/* Creates the temporary file beside configPath that the writer fills: a new
 * file of its own, made exclusively and never through a link (in a directory
 * that others may write into, whatever they planted there is left alone),
 * with the mode of the file it is to replace. Its name goes into tempPath. */
static FILE *createTempFile(CHAR *tempPath, size_t cbTempPath)
{
    struct stat old;
    BOOL keepMode = stat(configPath, &old) == 0 && S_ISREG(old.st_mode);
    mode_t mode = keepMode ? (old.st_mode & 0777) : 0666;
    int attempt;

    for (attempt = 0; attempt < 100; attempt++) {
        int fd;
        FILE *file;

        snprintf(tempPath, cbTempPath, "%s.%ld-%d.tmp", configPath, (long)getpid(), attempt);
        fd = open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return NULL;
        }
        /* The creation mode passed through the umask; the old file's mode is
         * kept as it was. */
        if (keepMode && fchmod(fd, mode) != 0) {
            close(fd);
            unlink(tempPath);
            return NULL;
        }
        file = fdopen(fd, "wb");
        if (file == NULL) {
            close(fd);
            unlink(tempPath);
        }
        return file;
    }
    return NULL;
}

int writeConfig(VOID)
{
    SETTINGS pending;
    CHAR tempPath[sizeof configPath + 32];
    CHAR date[64];
    struct tm now;
    SWP swp;
    FILE *file;
    BOOL written;

    if (configPath[0] == '\0')
        return 0;

    /* What the file is to hold: the record with the frame's place and the
     * colour names that belong to the indexes. It goes into Settings only
     * once the file is in place. */
    pending = Settings;
    if (hwndFrame != NULLHANDLE && WinQueryWindowPos(hwndFrame, &swp)) {
        pending.Pager_X = swp.x;
        pending.Pager_Y = swp.y;
        pending.Pager_X_Size = swp.cx;
        pending.Pager_Y_Size = swp.cy;
    }
    for (size_t i = 0; i < CONFIGKEYCOUNT; i++)
        if (configKeys[i].type == KEY_COLOR)
            colorNameFromIndex(*numberField(&pending, configKeys[i].indexField),
                               textField(&pending, configKeys[i].field));
    configNow(&now);
    formatConfigDate(&now, date, sizeof date);

    file = createTempFile(tempPath, sizeof tempPath);
    if (file == NULL)
        return 0;
    writeConfigLines(file, &pending, date);
    written = !ferror(file) && fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (fclose(file) != 0)
        written = FALSE;
    if (written && rename(tempPath, configPath) != 0)
        written = FALSE;
    if (!written) {
        remove(tempPath);
        return 0;
    }

    Settings.Pager_X = pending.Pager_X;
    Settings.Pager_Y = pending.Pager_Y;
    Settings.Pager_X_Size = pending.Pager_X_Size;
    Settings.Pager_Y_Size = pending.Pager_Y_Size;
    for (size_t i = 0; i < CONFIGKEYCOUNT; i++)
        if (configKeys[i].type == KEY_COLOR)
            strcpy(textField(&Settings, configKeys[i].field),
                   textField(&pending, configKeys[i].field));
    configChanged = FALSE;
    return 1;
}
