// state.cpp - the state pmx keeps for each dialog window of the process (see dialog.h),
// in one table shared by the process's threads.
#include "dialog/dialog.h"

#include <map>
#include <mutex>

namespace pmx::dialog {

namespace {

class DialogTable {
public:
    std::optional<DialogState> find(HWND hwnd)
    {
        std::lock_guard lock(mutex_);
        auto it = states_.find(hwnd);
        if (it == states_.end()) return std::nullopt;
        return it->second;
    }
    void set(HWND hwnd, const DialogState &state)
    {
        std::lock_guard lock(mutex_);
        states_[hwnd] = state;
    }
    void erase(HWND hwnd)
    {
        std::lock_guard lock(mutex_);
        states_.erase(hwnd);
    }

private:
    std::mutex mutex_;
    std::map<HWND, DialogState> states_;
};

DialogTable &table()
{
    static DialogTable *t = new DialogTable;
    return *t;
}

} // namespace

std::optional<DialogState> stateOf(HWND hwndDlg) { return table().find(hwndDlg); }
void setState(HWND hwndDlg, const DialogState &state) { table().set(hwndDlg, state); }
void forget(HWND hwndDlg) { table().erase(hwndDlg); }

} // namespace pmx::dialog
