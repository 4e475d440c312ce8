/*
 * Finds the label and its parent canvas on enabling and, on a click, asks the label which link
 * lies under the pointer; that link's id is the address handed to LinkAllowList.
 */
#include "presentation/ui_utilities/text_hyperlink_entity.h"

#include <string>

#include "engine/core/console.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_event_data.h"
#include "framework/cs.h"
#include "presentation/ui_utilities/link_allow_list.h"

void TextHyperlinkEntity::OnEnabled() {
  // Filled only while empty, so a label or canvas set beforehand is kept.
  if (!_TextField) _TextField = GetComponent<engine::Label>();
  if (!_Canvas) _Canvas = GetGameObject()->GetComponentInParent<engine::Canvas>();
  engine::Canvas* canvas = _Canvas.Get();
  _Camera = canvas && canvas->RenderMode() != engine::CanvasRenderMode::ScreenSpaceOverlay ? canvas->WorldCamera()
                                                                                           : nullptr;
  if (!_TextField) engine::Console::Warning("TextHyperlinkEntity: no label on " + GetGameObject()->Name());
}

void TextHyperlinkEntity::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Label* label = _TextField.Get();
  if (!label) return;
  // The label hit-tests through its own canvas's camera.
  const int index = label->FindIntersectingLink(eventData.position);
  // A negative index means the click hit no link; the upper bound protects the access into Links
  // below.
  if (index < 0 || index >= label->LinkCount()) return;
  const std::string id = label->Links()[static_cast<std::size_t>(index)].id;
  if (id.empty()) return;
  CS::LD("Open Link: " + id);
  LinkAllowList::OpenByPlayer(id, "TextHyperlinkEntity");
}
