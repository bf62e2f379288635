// model.h - the resources of one .rc file as pmxrc holds them between parsing and output.
#pragma once

#include "diag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pmxrc {

struct PresParam {
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

struct Control {
    std::string className; // "#5" for a WC_* value
    uint32_t classValue = 0;
    std::string text;
    uint32_t id = 0;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    bool hasCtlData = false;
    std::vector<uint8_t> ctlData;
    std::vector<PresParam> presParams;
};

struct Dialog {
    Location where;
    uint32_t id = 0;
    uint32_t windowId = 0;
    std::string text;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    uint32_t frameFlags = 0;
    std::vector<PresParam> presParams;
    std::vector<Control> controls;
};

struct Menu;

struct MenuItem {
    bool hasText = false;
    std::string text;
    uint32_t id = 0;
    uint32_t style = 0;
    uint32_t attribute = 0;
    bool isSubmenu = false;
    std::vector<MenuItem> children; // the pull-down of a submenu
};

struct Menu {
    Location where;
    uint32_t id = 0;
    std::vector<MenuItem> items;
};

struct StringEntry {
    Location where;
    uint32_t id = 0;
    std::string text;
};

struct Icon {
    Location where;
    uint32_t id = 0;
    std::string path;
    int32_t cx = 0, cy = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, top row first
};

struct Resources {
    std::vector<StringEntry> strings;
    std::vector<Icon> icons;
    std::vector<Menu> menus;
    std::vector<Dialog> dialogs;
};

} // namespace pmxrc
