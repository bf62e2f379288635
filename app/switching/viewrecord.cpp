/*
 * viewrecord.cpp - the view recorded on the display: written around every
 * desk change, checked when read back, and taken up at start-up, where the
 * windows of a torn change are put back in line with the view.
 */
#include "switching/viewrecord.h"

#include <string.h>

#include "config/settings.h"
#include "switching/switchworker.h"

/* Written by the switch worker only, and by start-up before it runs. */
static VIEWRECORD viewRecord;

/* Writes the first count windows of viewRecord with its header. */
static VOID writeRecord(ULONG count)
{
    viewRecord.version = VIEWRECORDVERSION;
    viewRecord.screenCx = screenCx;
    viewRecord.screenCy = screenCy;
    viewRecord.count = count;
    PrfWriteProfileData(HINI_USERPROFILE, VIEWPROFILEAPP, VIEWPROFILEKEY, &viewRecord,
                        (ULONG)(VIEWRECORDHEADER + count * sizeof(VIEWWINDOW)));
}

VOID recordView(VOID)
{
    viewRecord.state = VIEW_STEADY;
    viewRecord.viewX = viewX;
    viewRecord.viewY = viewY;
    viewRecord.dx = 0;
    viewRecord.dy = 0;
    writeRecord(0);
}

VOID recordMove(LONG dx, LONG dy, const SWP *aswp, ULONG count)
{
    ULONG i;

    if (count > MAX_WINDOWS)
        count = MAX_WINDOWS;
    viewRecord.state = VIEW_MOVING;
    viewRecord.viewX = viewX;
    viewRecord.viewY = viewY;
    viewRecord.dx = dx;
    viewRecord.dy = dy;
    for (i = 0; i < count; i++) {
        viewRecord.windows[i].hwnd = aswp[i].hwnd;
        viewRecord.windows[i].x = aswp[i].x;
        viewRecord.windows[i].y = aswp[i].y;
    }
    writeRecord(count);
}

/* TRUE when 0 <= v <= max. */
static BOOL inRange(LONG v, LONG max)
{
    return v >= 0 && v <= max;
}

BOOL readViewRecord(PVIEWRECORD record)
{
    ULONG cb = sizeof *record;
    LONG maxX = (Settings.X_Desktops - 1) * screenCx;
    LONG maxY = (Settings.Y_Desktops - 1) * screenCy;

    memset(record, 0, sizeof *record);
    if (!PrfQueryProfileData(HINI_USERPROFILE, VIEWPROFILEAPP, VIEWPROFILEKEY, record, &cb))
        return FALSE;
    if (cb < VIEWRECORDHEADER || record->version != VIEWRECORDVERSION ||
        record->count > MAX_WINDOWS || cb != VIEWRECORDHEADER + record->count * sizeof(VIEWWINDOW))
        return FALSE;
    if (record->screenCx != screenCx || record->screenCy != screenCy)
        return FALSE;
    if (record->state == VIEW_STEADY) {
        if (record->count != 0 || record->dx != 0 || record->dy != 0)
            return FALSE;
    } else if (record->state != VIEW_MOVING)
        return FALSE;
    /* The offsets are bounded first, so that the view after the change is
     * computed without overflow. */
    if (!inRange(record->viewX, maxX) || !inRange(record->viewY, maxY) ||
        record->dx < -maxX || record->dx > maxX || record->dy < -maxY || record->dy > maxY)
        return FALSE;
    return inRange(record->viewX - record->dx, maxX) && inRange(record->viewY + record->dy, maxY);
}

/* TRUE when hwnd is one of the count handles of ahwnd. */
static BOOL listed(HWND hwnd, const HWND *ahwnd, ULONG count)
{
    ULONG i;

    for (i = 0; i < count; i++)
        if (ahwnd[i] == hwnd)
            return TRUE;
    return FALSE;
}

/* Moves by the record's offset every window of its change that is still a
 * movable tracked window and stands exactly at its place before the change;
 * windows that moved, vanished or were moved elsewhere since stay. */
static VOID finishMove(const VIEWRECORD *record)
{
    HWND ahwnd[MAX_WINDOWS];
    ULONG count, i;
    SWP swp;
    const VIEWWINDOW *w;

    count = collectMovable(ahwnd);
    for (i = 0; i < record->count; i++) {
        w = &record->windows[i];
        if (w->hwnd == NULLHANDLE || !listed(w->hwnd, ahwnd, count))
            continue;
        if (!WinQueryWindowPos(w->hwnd, &swp) || swp.x != w->x || swp.y != w->y)
            continue;
        WinSetWindowPos(w->hwnd, NULLHANDLE, w->x + record->dx, w->y + record->dy, 0, 0,
                        SWP_MOVE | SWP_NOADJUST);
    }
}

VOID placeView(VOID)
{
    VIEWRECORD *record = &viewRecord;

    viewX = (Settings.X_Start - 1) * screenCx;
    viewY = (Settings.Y_Desktops - Settings.Y_Start) * screenCy;
    if (readViewRecord(record)) {
        if (record->state == VIEW_MOVING && !pagingBlocked)
            finishMove(record);
        viewX = record->viewX - record->dx;
        viewY = record->viewY + record->dy;
    }
    recordView();
}

VOID forgetView(VOID)
{
    /* No hmtxSwitch here: the worker holds it while it waits for the main
     * thread (the pager's window updating). A change that ends after this
     * writes its own record again, which then holds. */
    PrfWriteProfileData(HINI_USERPROFILE, VIEWPROFILEAPP, VIEWPROFILEKEY, NULL, 0);
}
