// control_owner.h - a fixture for tests of controls in the test process itself: a window of
// the test owns the controls it creates and records the WM_CONTROL notifications it gets.
#pragma once

#define INCL_WIN
#include <os2.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

class ControlOwner : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, (PSZ) "ControlOwner", ownerProc, 0, 0);
    }
    void SetUp() override
    {
        notifications().clear();
        owner = WinCreateWindow(HWND_DESKTOP, (PSZ) "ControlOwner", (PSZ) "Controls", 0, 0, 0, 400, 300,
                                NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner, 0u);
    }
    void TearDown() override { WinDestroyWindow(owner); }

    // A visible control of the owner, cy pels high, at the place of its id.
    HWND add(PSZ cls, const char *text, ULONG style, ULONG id, LONG cy = 18, void *ctlData = nullptr)
    {
        return WinCreateWindow(owner, cls, (PSZ)text, style | WS_VISIBLE, 10, 10 + 20 * static_cast<LONG>(id % 10),
                               150, cy, owner, HWND_TOP, id, ctlData, nullptr);
    }
    static ULONG send(HWND h, ULONG msg, ULONG mp1 = 0)
    {
        return (ULONG)(uintptr_t)WinSendMsg(h, msg, MPFROMLONG(mp1), nullptr);
    }
    // WM_CONTROL (id, code) pairs the owner got, in order.
    static std::vector<std::pair<USHORT, USHORT>> &notifications()
    {
        static std::vector<std::pair<USHORT, USHORT>> list;
        return list;
    }
    static size_t count(USHORT id, USHORT code)
    {
        size_t n = 0;
        for (auto &note : notifications()) n += note == std::make_pair(id, code);
        return n;
    }

    static inline HAB hab = 0;
    static inline HMQ hmq = 0;
    HWND owner = 0;
    // Called with each WM_CONTROL before it is recorded, for tests that look at its mp2.
    static inline void (*onControl)(USHORT id, USHORT code, MPARAM mp2) = nullptr;

private:
    static MRESULT EXPENTRY ownerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_CONTROL) {
            if (onControl) onControl(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
            notifications().emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
};
