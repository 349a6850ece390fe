/*
 * Starts a script empty or from a file, and copies levels so that a copy shares no item object
 * with its source.
 */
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
    // These repeat the class's member initialisers, so a change to one needs the other: the
    // constructor's file branch never calls Reset.
    LoadSave = true;
    TitleOption = true;
    PlayAnyLevel = false;
    FlyCheat = false;
    DemoDisc = false;
    InputTimeout = 18000;
}

void CopyItems(const OwnedList<TItem>& from, OwnedList<TItem>& to) {
    // Old items are replaced, not added to; one list passed as both arguments would end up empty.
    to.Clear();
    for (const auto& item : from) to.Add(std::make_unique<TItem>(*item));
}

std::unique_ptr<TLevel> CopyLevel(const TLevel& level) {
    // Goes field by field: a field added to TLevel but not here would silently keep its default in
    // the copy.
    auto copy = std::make_unique<TLevel>();
    copy->Name = level.Name;
    copy->FileName = level.FileName;
    copy->Track = level.Track;
    copy->Horizon = level.Horizon;
    copy->Lightning = level.Lightning;
    copy->LoadCamera = level.LoadCamera;
    copy->ColAddHorizon = level.ColAddHorizon;
    copy->YoungLara = level.YoungLara;
    copy->UVRotate = level.UVRotate;
    copy->Legend = level.Legend;
    CopyItems(level.Puzzles, copy->Puzzles);
    CopyItems(level.PuzzleCombos, copy->PuzzleCombos);
    CopyItems(level.Keys, copy->Keys);
    CopyItems(level.Pickups, copy->Pickups);
    copy->Layer1 = level.Layer1;
    copy->Mirror = level.Mirror;
    copy->Line = level.Line;
    return copy;
}
