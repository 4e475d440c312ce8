/*
 * Checks key and type before the helper reads the int; a match hides the object and ends there.
 */
#include "presentation/ui_utilities/hide_if_entity.h"

#include "engine/core/console.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"

void HideIfEntity::OnEnabled() {
  if (NS.empty()) return;
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!pool || !pool->Exists(NS) || pool->GetType(NS) != INamedDataPool::TypeOf<std::int32_t>()) {
    if (!_Reported) engine::Console::Warning("HideIfEntity: no int at '" + NS + "' on " + GetGameObject()->Name());
    _Reported = true;
    return;
  }
  if (NamedDataPoolIntHelper::Get(NS) == Val) {
    GetGameObject()->SetActive(false);
    return;
  }
  // With Val 1 and SetVal 1, a stored 0 becomes 1 here, and the next enabling finds 1 and hides
  // the object.
  if (ChangeVal) NamedDataPoolIntHelper::Set(NS, SetVal);
}
