#include "TScript.h"

TScript::TScript(const std::string& fileName) {
    if (fileName.empty())
        Reset();
    else
        ReadFromFile(fileName);
}

void TScript::Reset() {
    Levels.Items.Clear();
    Languages.Clear();
    LoadSave = true;
    TitleOption = true;
    PlayAnyLevel = false;
    FlyCheat = false;
    DemoDisc = false;
    InputTimeout = 18000;
}
