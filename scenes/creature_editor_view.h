#pragma once
#include <string>

namespace engine {
class GameObject;
}
class CreatureEditorEntity;

namespace scenes {

// Fills the stable's editor panel with the creature editor: name banner
// with the rename button, the category groups per race, the item, colour
// and pattern lists, and the colour, back and done buttons ("Btn_LeaveEditor"
// sends the editor's leave signal). Race buttons are "Btn_RaceLand",
// "Btn_RaceAir" and "Btn_RaceWater". Also adds the scene's tracker of
// appearance changes, which the quests count.
CreatureEditorEntity* BuildCreatureEditor(engine::GameObject* editorPanel);

// Dresses a stable box's creature object: the skeleton, drawn by the
// creature renderer from the box's stored appearance, the animation driver,
// and the pet game's targets (petting and feeding) on its outline. False
// when the skeleton is missing, so the caller can draw a stand-in.
bool DressStableCreature(engine::GameObject* creature);

// The portrait camera of the stable, looking at the creature of the box in
// front of the main camera, and its capture when an editor is left.
void AddCreaturePortraitCapture(engine::GameObject* parent);

}  // namespace scenes
