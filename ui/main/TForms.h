#pragma once

#include "TOkno.h"
#include "TfrCamera.h"
#include "TfrInfo.h"
#include "TfrInne.h"
#include "TfrItem.h"
#include "TfrLayer.h"
#include "TfrNewLang.h"
#include "TfrOpcje.h"

// The dialog forms, one instance each, created after the main window in this order and
// destroyed in the reverse order before it. They are handed to the main window at once.
struct TForms {
    TForms(TOkno& okno, IPrompts& prompts)
        : frOpcje(&okno),
          frLayer(&okno),
          frCamera(prompts, &okno),
          frInne(prompts, frItem, &okno),  // frItem is only remembered here, used later
          frItem(prompts, &okno),
          frNewLang(prompts, &okno),
          frInfo(&okno) {
        okno.Dialogs = {&frOpcje, &frLayer, &frCamera, &frInne, &frItem, &frNewLang, &frInfo};
    }
    TForms(const TForms&) = delete;
    TForms& operator=(const TForms&) = delete;

    TfrOpcje frOpcje;
    TfrLayer frLayer;
    TfrCamera frCamera;
    TfrInne frInne;
    TfrItem frItem;
    TfrNewLang frNewLang;
    TfrInfo frInfo;
};
