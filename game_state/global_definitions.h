/*
 * Gives the rest of the game one place to name its signals, cache entries and pool entries, and to
 * look up levels, prices and timings. Plain constants carry their values here, so changing one
 * rebuilds each file that includes this header, while the level and power-up tables are only
 * declared and get their rows in the matching .cpp. The names all have the same type, so the
 * compiler cannot tell a signal from a key: the prefix SIG_, SSCM_, SICM_ or NS_ says where a name
 * belongs, and only the SIG_ names go through InitGlobalDefinitions.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "game_state/player_level.h"
#include "game_state/upgrade_level.h"

// The game's shared vocabulary and tuning: game-wide signal names, scratch
// cache and pool keys, the level and power-up tables, prices, timings and
// colours. Everything is fixed at compile time and never changes.
//
// A callback attached to a signal name that was never registered is dropped
// silently, so the game-wide names only work once InitGlobalDefinitions has
// registered them at start-up, before any scene behaviour attaches.
class GlobalDefinitions {
 public:
  // Registers every SIG_ name below with CS::NSSvc(), in declaration order.
  // Running it again changes nothing.
  static void InitGlobalDefinitions();

  // ---- Signal names, in registration order ----
  // Localisation.
  static constexpr std::string_view SIG_LOCA_CHANGED = "Global.loca.changed";
  // Errors.
  static constexpr std::string_view SIG_ERROR_NO_CREATURE = "Global.Error.NoCreature";
  // Developer panel.
  static constexpr std::string_view SIG_DEBUG_RESET_QUESTS = "Global.DEBUG.Reset.Quests";
  // The developer signals sit in the same registration list as the others, with no build switch
  // around them.
  static constexpr std::string_view SIG_DEBUG_UNLOCK_STICKERS = "Global.DEBUG.Unlock.Stickers";
  static constexpr std::string_view SIG_DEBUG_GIVE_GEMS = "Global.DEBUG.Gems.Give";
  static constexpr std::string_view SIG_DEBUG_ADD_LEVEL = "Global.DEBUG.Add.Level";
  static constexpr std::string_view SIG_DEBUG_UNLOCK_RIDING_STICKER = "Global.DEBUG.Unlock.Riding.Sticker";
  // Game start and profile creation.
  static constexpr std::string_view SIG_START_GAME = "Global.Game.Start";
  static constexpr std::string_view SIG_NAME_ENTERED = "Global.Game.Start.Name.Entered";
  static constexpr std::string_view SIG_CREATE_PROFILE = "Global.Game.Create.Profile";
  static constexpr std::string_view SIG_ABORT_LOAD_PROFILE = "Global.Game.Start.Abort.Profile";
  // What the stable screen lets the player do with the creature.
  static constexpr std::string_view SIG_ALLOW_CREATURE_INTERACTION = "Global.Creature.Interaction.Allow";
  static constexpr std::string_view SIG_FORBID_CREATURE_INTERACTION = "Global.Creature.Interaction.Forbid";
  static constexpr std::string_view SIG_ALLOW_CREATURE_MANIPULATION = "Global.Creature.Manipulation.Allow";
  static constexpr std::string_view SIG_FORBID_CREATURE_MANIPULATION = "Global.Creature.Manipulation.Forbid";
  // Popups covering the scene.
  static constexpr std::string_view SIG_DEACTIVATE_FOR_POPUPS = "Global.DeactivateForPopups";
  static constexpr std::string_view SIG_ACTIVATE_AFTER_POPUPS = "Global.ActivateAfterPopups";
  // Scene change.
  static constexpr std::string_view SIG_CHANGE_LEVEL = "Global.ChangeLevel";
  // Level means a scene here; the player's level is a number in the pool under NS_PLAYER_LEVEL.
  static constexpr std::string_view SIG_LEVEL_CHANGED = "Global.LevelChanged";
  static constexpr std::string_view SIG_LEVEL_ABOUT_TO_CHANGE = "Global.LevelAboutToChange";
  // Popups.
  static constexpr std::string_view SIG_POPUP_CLOSED = "Global.Popup.Closed";
  // Its text differs by one letter from that of SIG_POPUP_CLOSED. Both are plain string views, so
  // swapping them compiles and shows up only at run time.
  static constexpr std::string_view SIG_CLOSE_POPUP = "Global.Popup.Close";
  static constexpr std::string_view SIG_POPUP_CONFIRM_AND_CLOSE = "Global.Popup.Confirm.And.Close";
  static constexpr std::string_view SIG_OPEN_POPUP_YESNO = "Global.Popup.Open.YesNo";
  static constexpr std::string_view SIG_OPEN_POPUP_BUY = "Global.Popup.Open.Buy";
  static constexpr std::string_view SIG_OPEN_POPUP_INFO = "Global.Popup.Open.Info";
  static constexpr std::string_view SIG_OPEN_POPUP_LEVELUP = "Global.Popup.Open.LevelUp";
  static constexpr std::string_view SIG_OPEN_POPUP_ENTERTEXT = "Global.Popup.Open.EnterText";
  static constexpr std::string_view SIG_OPEN_POPUP_TASK_FINISHED = "Global.Popup.Open.Task.Finished";
  // This popup and the daily goal one have no SIG_CACHE_POPUP_ counterpart below; the other open
  // signals each have one.
  static constexpr std::string_view SIG_OPEN_POPUP_TASK_STARTED = "Global.Popup.Open.Task.Started";
  static constexpr std::string_view SIG_OPEN_POPUP_POWERUPS = "Global.Popup.Open.Powerups";
  static constexpr std::string_view SIG_OPEN_POPUP_STICKER_FOUND = "Global.Popup.Open.Sticker.Found";
  static constexpr std::string_view SIG_OPEN_POPUP_DAILY_GOAL = "Global.Popup.Open.DailGoal";
  static constexpr std::string_view SIG_POPUP_SHOW_ERROR = "Global.Popup.Show.Error";
  static constexpr std::string_view SIG_POPUP_HIDE_ERROR = "Global.Popup.Hide.Error";
  static constexpr std::string_view SIG_CACHE_POPUP_YESNO = "Global.Popup.Cache.YesNo";
  static constexpr std::string_view SIG_CACHE_POPUP_BUY = "Global.Popup.Cache.Buy";
  static constexpr std::string_view SIG_CACHE_POPUP_INFO = "Global.Popup.Cache.Info";
  static constexpr std::string_view SIG_CACHE_POPUP_LEVELUP = "Global.Popup.Cache.LevelUp";
  static constexpr std::string_view SIG_CACHE_POPUP_ENTERTEXT = "Global.Popup.Cache.EnterText";
  static constexpr std::string_view SIG_CACHE_POPUP_TASK_FINISHED = "Global.Popup.Cache.Task.Finished";
  static constexpr std::string_view SIG_CACHE_POPUP_POWERUPS = "Global.Popup.Cache.Powerups";
  static constexpr std::string_view SIG_CACHE_POPUP_STICKER_FOUND = "Global.Popup.Cache.Sticker.Found";
  static constexpr std::string_view SIG_WORK_POPUP_CACHE = "Global.Popup.Work.Cache";
  // Back button.
  static constexpr std::string_view SIG_BACK = "Global.Back";
  static constexpr std::string_view SIG_ENABLE_BACK = "Global.Back.Enable";
  // Settings.
  static constexpr std::string_view SIG_SETTINGS_PARENT_CONFIRMED = "Global.SettingsParentConfirmed";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_PROFILE = "Global.SettingsSwitchToProfile";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_PARENT = "Global.SettingsSwitchToParent";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_INFO = "Global.SettingsSwitchToInfo";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_HELP = "Global.SettingsSwitchToHelp";
  static constexpr std::string_view SIG_SETTIGS_RATE_APP = "Global.SettingsRateApp";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_DELETE_PROFILE = "Global.SettingsSwitchToDeleteProfile";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_IMPRINT = "Global.SettingsSwitchToImprint";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_PRIVACY = "Global.SettingsSwitchToPrivacy";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_MOREABOUTAPP = "Global.SettingsSwitchToMoreAboutApp";
  static constexpr std::string_view SIG_SETTINGS_SWITCHTO_MORE_APPS = "Global.SettingsSwitchToMoreApps";
  static constexpr std::string_view SIG_SETTINGS_CLOSE = "Global.CloseSettings";
  static constexpr std::string_view SIG_SETTINGS_OPEN = "Global.OpenSettings";
  static constexpr std::string_view SIG_SETTINGS_HAS_CLOSED = "Global.SettingsHasClosed";
  static constexpr std::string_view SIG_SETTIGNS_HAS_OPENED = "Global.SettingsHasOpened";
  // Tutorial.
  static constexpr std::string_view SIG_TUTORIAL_CLOSE = "Global.CloseTutorial";
  static constexpr std::string_view SIG_TUTORIAL_PREV = "Global.TutorialPreviousSlide";
  static constexpr std::string_view SIG_TUTORIAL_NEXT = "Global.TutorialNextSlide";
  static constexpr std::string_view SIG_TUTORIAL_CLOSE_INTRO = "Global.TutorialIntroClose";
  static constexpr std::string_view SIG_TUTORIAL_OPEN = "Global.OpenTutorial";
  // Profile loading.
  static constexpr std::string_view SIG_PREPARE_LOAD_PROFILE = "Global.PrepareLoadProfile";
  static constexpr std::string_view SIG_DONE_LOAD_PROFILE = "Global.DoneLoadProfile";
  static constexpr std::string_view SIG_FAIL_LOAD_PROFILE = "Global.FailLoadProfile";
  static constexpr std::string_view SIG_PROFILE_BLOCKER_VISIBLE = "Global.BlockerLoadProfileVisible";
  // Music.
  static constexpr std::string_view SIG_START_MUSIC = "Global.Music.Start";
  // Creature motion, driven by the ride and the pet game.
  static constexpr std::string_view SIG_START_JUMP = "creature.jump.start";
  // The motion texts start with creature. instead of Global., yet they are registered with the
  // rest. The list in the .cpp decides what is game-wide, not the prefix.
  static constexpr std::string_view SIG_JUMP_RISING = "creature.jump.rising";
  static constexpr std::string_view SIG_JUMP_RISE_TO_HOVER = "creature.jump.rise.to.hover";
  static constexpr std::string_view SIG_JUMP_HOVER = "creature.jump.hover";
  static constexpr std::string_view SIG_JUMP_HOVER_TO_FALLING = "creature.jump.hover.to.falling";
  static constexpr std::string_view SIG_START_TRIPLE_JUMP_EFFECT = "creature.jump.triple.effect.start";
  static constexpr std::string_view SIG_FALLING = "creature.jump.fall";
  static constexpr std::string_view SIG_LANDING_WALK = "creature.jump.land.walk";
  static constexpr std::string_view SIG_LANDING_CANTER = "creature.jump.land.canter";
  static constexpr std::string_view SIG_LANDING_GALLOP = "creature.jump.land.gallop";
  static constexpr std::string_view SIG_LANDING_HIT = "creature.jump.land.hit";
  static constexpr std::string_view SIG_HIT = "creature.hit";
  static constexpr std::string_view SIG_WALK = "creature.walk";
  static constexpr std::string_view SIG_CANTER = "creature.canter";
  static constexpr std::string_view SIG_GALLOP = "creature.gallop";
  static constexpr std::string_view SIG_IDLE = "creature.idle";
  static constexpr std::string_view SIG_DASH = "creature.dash";
  static constexpr std::string_view SIG_FEED = "creature.feed";
  static constexpr std::string_view SIG_PET = "creature.pet";
  static constexpr std::string_view SIG_FEED_DONE = "creature.feed.done";
  // Main-bar buttons.
  static constexpr std::string_view SIG_MAINBAR_MAP = "mainbar.map";
  static constexpr std::string_view SIG_MAINBAR_SCROLL = "mainbar.scroll";
  static constexpr std::string_view SIG_MAINBAR_GEMS = "mainbar.gems";
  static constexpr std::string_view SIG_MAINBAR_SETTINGS = "mainbar.settings";
  // Scroll.
  static constexpr std::string_view SIG_OPEN_SCROLL = "Global.Scroll.Open";
  static constexpr std::string_view SIG_CLOSE_SCROLL = "Global.Scroll.Close";
  static constexpr std::string_view SIG_SCROLL_HAS_CLOSED = "Global.Scroll.HasClosed";
  static constexpr std::string_view SIG_SCROLL_HAS_OPENED = "Global.Scroll.HasOpened";
  // Other.
  static constexpr std::string_view SIG_CREATURE_ANIM_FINISHED = "Global.CreatureAnimFinished";
  static constexpr std::string_view SIG_SELECTION_HAS_CHANGED = "Global.Selection.Changed";
  // A new signal has to be declared here and also added to kGameWideSignals in the .cpp, with the
  // array size raised by one. The check there looks only at the list, so a name that is declared
  // but not listed still compiles, and callbacks attached to it are dropped.
  static constexpr std::string_view SIG_OPEN_QUESTGIVER_AFTER_INITIAL_TUTORIAL = "Global.Tutorial.Open.After.Questgiver";

  // ---- Scratch-cache keys (SSCM_ string cache, SICM_ int cache) and pool keys (NS_) ----
  // SSCM_ERROR_NO_CREATURE shares its text with SIG_ERROR_NO_CREATURE.
  static constexpr std::string_view SSCM_ERROR_NO_CREATURE = "Global.Error.NoCreature";
  static constexpr std::string_view SICM_POPUP_BACK_BUTTON_ACTIVE = "Global.BackButton.Popup.active";
  static constexpr std::string_view SSCM_LEVEL_NAME = "Global.LevelName";
  static constexpr std::string_view SSCM_INBETWEEN_LEVEL_NAME = "Global.InbetweenLevelName";
  static constexpr std::string_view SSCM_POPUP_TITLE = "Global.Popup.Title";
  static constexpr std::string_view SSCM_POPUP_TEXT = "Global.Popup.Text";
  // Count and amount carry the string-cache prefix, so these numbers travel as text, while the
  // input length limits below belong to the int cache.
  static constexpr std::string_view SSCM_POPUP_COUNT = "Global.Popup.Count";
  static constexpr std::string_view SSCM_POPUP_AMOUNT = "Global.Popup.Amount";
  static constexpr std::string_view SSCM_POPUP_INPUT_TEXT = "Global.Popup.Input.Text";
  static constexpr std::string_view SSCM_POPUP_STICKER_ID = "Global.Popup.Sticker.ID";
  static constexpr std::string_view SSCM_POPUP_SET_VALUE_PAIRS = "Global.Popup.Setter.ValuePairs";
  static constexpr std::string_view SSCM_POPUP_ADD_VALUE_PAIRS = "Global.Popup.Adder.ValuePairs";
  static constexpr std::string_view SICM_POPUP_INPUT_MIN_LENGTH = "Global.Popup.Input.Min.Length";
  static constexpr std::string_view SICM_POPUP_INPUT_MAX_LENGTH = "Global.Popup.Input.Max.Length";
  static constexpr std::string_view SSCM_POPUP_ERROR_TEXT = "Global.Popup.Error.Text";
  // When the game pauses, InstallGameState reads this as a 32-bit integer and hands it to
  // SavegameManager::Save as the slot. It must therefore belong to the loaded profile, or the save
  // goes to a different slot.
  static constexpr std::string_view NS_SAVEGAME_SLOT = "Game.Player.SavegameSlot";
  static constexpr std::string_view SSCM_MUSIC_TRACK = "Global.Music.Track";
  // Begins like the motion signals, but it is a cache key and is not in the registration list. The
  // int cache holds whole numbers, so fractions of the speed are not kept.
  static constexpr std::string_view SICM_CURRENT_SPEED = "creature.speed.current";
  static constexpr std::string_view NS_GEMS = "Game.Player.Progress.Gems";
  static constexpr std::string_view NS_STAT_GEMS = "Game.Player.PlayerStatistics.GemsTotal";
  // Goes up by one per played minute through the action InstallGameState gives to Root, which
  // checks that the key exists before adding.
  static constexpr std::string_view NS_STAT_PLAYTIME = "Game.Player.PlayerStatistics.PlaytimeInMinutes";
  static constexpr std::string_view NS_POINTS = "Game.Player.Progress.AvailablePoints";
  static constexpr std::string_view NS_STAT_POINTS = "Game.Player.PlayerStatistics.PointsTotal";
  // The row for a level in PLAYER_LEVEL is one index lower than this number.
  static constexpr std::string_view NS_PLAYER_LEVEL = "Game.Player.Progress.Level";
  static constexpr std::string_view NS_UPDATE_INDICATOR = "Game.Player.Assignments.IndicateAssignmentUpdate";
  static constexpr std::string_view NS_NEW_ASSIGNMENT_INDICATOR = "Game.Player.Assignments.NewAssignmentStarted";
  static constexpr std::string_view NS_DAILY_GOAL_INDICATOR = "Game.Player.Assignments.DailyGoalReached";

  // ---- Tables ----
  // Power-up tables are indexed by the upgrade level 0..MAX_POWERUP_LEVELS.
  static constexpr std::int32_t MAX_POWERUP_LEVELS = 10;
  // The last level with a row of its own; every level above it uses the
  // closing row of PLAYER_LEVEL.
  static constexpr std::int32_t PLAYER_LEVEL_MAX = 100;

  using UpgradeTable = std::array<UpgradeLevel, MAX_POWERUP_LEVELS + 1>;
  // Levels 1..PLAYER_LEVEL_MAX in ascending order, then the closing row (Level -1).
  using PlayerLevelTable = std::array<PlayerLevel, PLAYER_LEVEL_MAX + 1>;

  // Level n is at index n - 1 up to 100, and anything above uses index 100: level 1 reads row 0,
  // level 100 row 99, and levels 101 and 250 both row 100. Indexing with the bare level gives the
  // next level's row, and from 101 on it runs past the array. A row holds the level, its cost, the
  // gems paid and a sticker id, with -1 for no sticker.
  static const PlayerLevelTable PLAYER_LEVEL;
  // Other files can read these tables at run time but cannot use their rows in constant
  // expressions, since only the .cpp sees the contents. Each row pairs the price of a level with
  // the value in force there: here 3 at level 0, 4 at level 1 and 13 at level 10.
  static const UpgradeTable BOOST_LEVELS;           // PowerupLevelBoost
  static const UpgradeTable MAGNET_LEVELS;          // PowerupLevelStarMagnet
  static const UpgradeTable SPRING_LEVELS;          // PowerupLevelSpring
  static const UpgradeTable DASH_ARROW_LEVELS;      // PowerupLevelArrow
  static const UpgradeTable STARTING_LIVES_LEVELS;  // StartingLivesLevel
  // The one table whose value is 0 at level 0, so there is no head start without an upgrade. Level
  // 8 gives 1000, level 9 gives 1500 and level 10 gives 2000.
  static const UpgradeTable HEADSTART_LEVELS;       // PowerupLevelHeadStart

  // ---- Tuning ----
  static constexpr float POPUP_ERROR_TEXT_DURATION = 3.0f;  // seconds the text-input error line stays
  // Level-ups up to 100 and beyond pay 20 gems each, so ten of them cover one box.
  static constexpr std::int32_t COST_STABLE_BOX = 200;     // gems
  static constexpr std::int32_t MAX_STABLE_BOXES = 10;
  static constexpr std::int32_t MIN_NAME_LENGTH = 3;  // player name
  // The creature-name limits below have the same values but are separate constants, so changing
  // one pair leaves the other as it is.
  static constexpr std::int32_t MAX_NAME_LENGTH = 16;
  // Ride scoring.
  static constexpr float POINTS_PER_STAR = 1.0f;
  // One point per 100 metres: 250 metres and 40 stars come to 2.5 + 40 = 42.5 points before any
  // rounding.
  static constexpr float POINT_PER_METER_DISTANCE = 0.01f;
  // Worth as much as ten stars or 1000 metres.
  static constexpr float POINTS_PER_OBJECT = 10.0f;
  // One gem for five stars; 12 stars make 2.4, so code that pays whole gems has to decide what
  // happens to the fraction.
  static constexpr float GEMS_PER_STAR = 0.2f;
  static constexpr float INVULNERABILITY_AFTER_OBSTACLE_HIT = 1.0f;  // seconds
  // A chance from 0 to 1, not a percentage: 0.25 means one success in four draws on average.
  static constexpr float COURSE_PROBABILITY_STICKER = 0.25f;
  // Result screen, seconds.
  static constexpr float COURSE_DURATION_COUNTUP_DISTANCE = 2.0f;
  static constexpr float COURSE_DURATION_COUNTUP_STARS = 2.0f;
  static constexpr float COURSE_DURATION_SHOW_COLLECTIBLE = 1.0f;
  // Quests.
  static constexpr float ASSIGNMENT_OBJECT_FADEIN_TIME = 0.5f;  // seconds
  static constexpr std::int32_t DAILY_GOAL_GEMS = 50;
  static constexpr std::int32_t DAILY_GOAL_POINTS = 500;
  static constexpr std::int32_t COST_ADDITIONAL_ASSIGNMENTS = 20;  // gems
  static constexpr float COURSE_WAIT_UNTIL_GROUNDED = 0.99f;
  // Jump force factors per course type.
  static constexpr float COURSE_FORCE_FACTOR_GAMEPLAY_LAND = 1.0f;
  static constexpr float COURSE_FORCE_FACTOR_GAMEPLAY_AIR = 0.95f;
  // Measured against the land factor of 1, a jump force of 20 becomes 19 in the air and 18 in
  // water.
  static constexpr float COURSE_FORCE_FACTOR_GAMEPLAY_WATER = 0.9f;
  static constexpr std::int32_t CREATURE_NAME_MIN_LENGTH = 3;
  static constexpr std::int32_t CREATURE_NAME_MAX_LENGTH = 16;
  static constexpr float INERTIA_DECELERATION = 6.0f;  // released location scroll
  static constexpr float MIN_PET_TIME = 0.3f;          // seconds of touch before petting counts
  // Tints of the creature's invulnerability effect.
  static constexpr engine::Color InvulnerabilityColor_Dash{1.f, 1.f, 1.f, 1.f};
  static constexpr engine::Color InvulnerabilityColor_Boost{1.f, 1.f, 1.f, 1.f};
  static constexpr engine::Color InvulnerabilityColor_Headstart{1.f, 1.f, 1.f, 1.f};
  // The one tint that is not white: full red with no green or blue.
  static constexpr engine::Color InvulnerabilityColor_Damage{1.f, 0.f, 0.f, 1.f};
  // Extra invulnerable seconds after each cause.
  static constexpr float InvulnerabilityExtraDuration_Dash = 0.5f;
  static constexpr float InvulnerabilityExtraDuration_Boost = 1.0f;
  static constexpr float InvulnerabilityExtraDuration_Headstart = 1.0f;
  // At InvulnerabilityPeriod 3, one extra second spans three whole pulses, while the dash's half
  // second spans one and a half.
  static constexpr float InvulnerabilityExtraDuration_Damage = 1.0f;
  // Pulses per second: strength (1 - cos(2*pi*InvulnerabilityPeriod*t)) / 2.
  static constexpr float InvulnerabilityPeriod = 3.0f;
  // Interstitials.
  static constexpr std::uint32_t ADS_TIME_INTERVAL = 60;  // seconds between two
  // Zero means no wait before the first one. This is a double, while ADS_TIME_INTERVAL is an
  // unsigned 32-bit integer whose own arithmetic wraps round instead of going below zero.
  static constexpr double ADS_INITIAL_GRACE_PERIOD = 0.0;  // seconds before the first
  // Tap recognisers, seconds.
  static constexpr float INPUT_CLICK_TIME = 0.25f;        // longest press that is a tap
  // The length of the first press counts towards this time: if it is held for 0.2 seconds, the
  // second press must start within the remaining 0.05.
  static constexpr float INPUT_DOUBLECLICK_TIME = 0.25f;  // first press to second press
  // A press of 0.5 seconds lies between INPUT_CLICK_TIME and this limit, so it is neither a tap
  // nor a long tap.
  static constexpr float INPUT_LONGCLICK_TIME = 0.75f;    // shortest long tap
  // Item dragger, seconds.
  static constexpr float ITEMDRAGGER_SNAP_BACK_TIME = 0.25f;
  static constexpr float ITEMDRAGGER_REMOVE_TIME = 0.25f;
  static constexpr float ITEMDRAGGER_GET_NEW_TIME = 0.25f;

  // ---- Colours (computed on each read) ----
  static constexpr engine::Color C_Red() { return FromBytes(196, 41, 75); }
  static constexpr engine::Color C_Green() { return FromBytes(205, 218, 105); }
  // Not pure white: blue is 240 / 255, about 0.94, against 0.98 for red, which makes it slightly
  // warm.
  static constexpr engine::Color C_White() { return FromBytes(249, 248, 240); }
  static constexpr engine::Color C_Quiz_Normal() { return FromBytes(0, 144, 178); }

  // ---- Store pages ----
  // Placeholders until the store listings exist; the settings' rate-the-app
  // entry opens GOOGLE_STORE_URL.
  static constexpr std::string_view IOS_STORE_URL = "https://lumora.example/store/ios";
  static constexpr std::string_view GOOGLE_STORE_URL = "https://lumora.example/store/android";

 private:
  // Maps 0..255 to 0..1 without clamping, so an argument of 510 would give 2; alpha is fixed at 1.
  // The colours that use it are functions because a static constexpr member could not be
  // initialised by calling it: its body is usable only once the class is complete.
  static constexpr engine::Color FromBytes(int r, int g, int b) {
    // The division has to be done in floats: as integers, 196 / 255 would be 0 and nearly every
    // colour would turn black.
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, 1.f};
  }
};
