/*
 * Gathers one LocationStatistics record per place under a fixed field name, and lists those names
 * in a record table. The pointers start out null; a new profile gets a separate record in each
 * field when the player manager walks the table. That code also finds places by name through the
 * table, so the field names here must match the strings in its place lists.
 */
#pragma once
#include <memory>

#include "framework/record.h"
#include "game_state/location_statistics.h"

// The state of every map place and riding course, at
// "Game.Player.PlayerStatistics.Places". Regebogenstrecke is spelled so in
// every save file.
struct PlaceStatistics {
  std::shared_ptr<LocationStatistics> Total;
  std::shared_ptr<LocationStatistics> Zauberwaldstrecke;
  std::shared_ptr<LocationStatistics> Sonnenblumenstrecke;
  std::shared_ptr<LocationStatistics> Nachthimmelstrecke;
  std::shared_ptr<LocationStatistics> Regebogenstrecke;
  std::shared_ptr<LocationStatistics> Wasserstrecke;
  std::shared_ptr<LocationStatistics> Lichtau;
  std::shared_ptr<LocationStatistics> Bluetenzimmer;
  std::shared_ptr<LocationStatistics> Thronraum;
  std::shared_ptr<LocationStatistics> Tierkindergarten;
  std::shared_ptr<LocationStatistics> Sternenblumenfeld;
  std::shared_ptr<LocationStatistics> Regenbogeninsel;
  std::shared_ptr<LocationStatistics> GrosserWald;
  std::shared_ptr<LocationStatistics> Schattenfels;
  std::shared_ptr<LocationStatistics> SchattenfelsHoehle;
  std::shared_ptr<LocationStatistics> Mandalahuegel;
  std::shared_ptr<LocationStatistics> Wellgrund;
  std::shared_ptr<LocationStatistics> WellgrundSchmuckAtelier;
  std::shared_ptr<LocationStatistics> Dracheninsel;
  std::shared_ptr<LocationStatistics> Bluetenstall;
  std::shared_ptr<LocationStatistics> Reitwesenbox;
  std::shared_ptr<LocationStatistics> Map;
};
// A field missing from this list would be passed over when a new profile is filled, and so stay
// null, and a lookup by its name would find nothing.
LUMORA_RECORD_NAMED(PlaceStatistics, "Lumora.Data.StatisticData.PlaceStatistics",
                    Total, Zauberwaldstrecke, Sonnenblumenstrecke, Nachthimmelstrecke,
                    Regebogenstrecke, Wasserstrecke, Lichtau, Bluetenzimmer, Thronraum,
                    Tierkindergarten, Sternenblumenfeld, Regenbogeninsel, GrosserWald,
                    Schattenfels, SchattenfelsHoehle, Mandalahuegel, Wellgrund,
                    WellgrundSchmuckAtelier, Dracheninsel, Bluetenstall, Reitwesenbox, Map)
