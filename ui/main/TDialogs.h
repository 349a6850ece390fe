#pragma once

class TfrOpcje;
class TfrLayer;
class TfrCamera;
class TfrInne;
class TfrItem;
class TfrNewLang;
class TfrInfo;

// The dialog forms the main window and its pages open; they live as long as the window.
struct TDialogs {
    TfrOpcje* frOpcje = nullptr;
    TfrLayer* frLayer = nullptr;
    TfrCamera* frCamera = nullptr;
    TfrInne* frInne = nullptr;
    TfrItem* frItem = nullptr;
    TfrNewLang* frNewLang = nullptr;
    TfrInfo* frInfo = nullptr;
};
