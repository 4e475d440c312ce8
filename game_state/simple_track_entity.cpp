/*
 * Checks that the key exists and holds a 32-bit int before each increment, so a mistyped scene key
 * leaves the pool as it is.
 */
#include "game_state/simple_track_entity.h"

#include "engine/core/console.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"

void SimpleTrackEntity::OnTrack() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (TrackingNS.empty() || !pool || !pool->Exists(TrackingNS)) return;
  if (pool->GetType(TrackingNS) != INamedDataPool::TypeOf<std::int32_t>()) {
    if (!_ReportedWrongType)
      engine::Console::Warning("SimpleTrackEntity: '" + TrackingNS + "' holds no counter on " + GetGameObject()->Name());
    // Stays set while the component lives, across disabling too.
    _ReportedWrongType = true;
    return;
  }
  NamedDataPoolIntHelper::AddOne(TrackingNS);
}
