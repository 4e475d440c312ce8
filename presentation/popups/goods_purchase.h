#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Buying a locked part in the avatar or creature editor through the buy
// popup: the question, the notices, the gems it takes and the sticker it may
// unlock. Both editors' buttons buy the same way.
namespace goods_purchase {

inline constexpr std::string_view TR_BUY_ITEM = "lbl:val:buy:item";
inline constexpr std::string_view TR_NOT_ENOUGH_GEMS = "lbl:error:not:enough:gems";
inline constexpr std::string_view TR_ERROR_TITLE = "lbl:popup:error:title";
inline constexpr std::string_view TR_STICKER_FOUND_TITLE = "lbl:sticker:found:title";
inline constexpr std::string_view TR_STICKER_FOUND_TEXT = "lbl:val:sticker:found:text";

// The info popup with the error title and the text of `messageKey`.
void ShowNotice(std::string_view messageKey);
// Opens the buy popup for the goods named by `nameTR` at `price` gems.
void AskToBuy(const std::string& nameTR, std::int32_t price);
// Whether the answer now given belongs to the buy popup (not to another
// queued one); false without a popup queue.
bool AnswerIsForBuyPopup();
// After a confirmed purchase: takes `price` gems and marks `unlockedPath`
// owned. The gems are checked again (they may have been spent while the
// popup waited in the queue, and a balance never goes below zero): false,
// with the notice, when they no longer reach.
bool Pay(std::int32_t price, const std::string& unlockedPath);
// Unlocks the sticker `stickerId` (0 or less: none) that comes with the
// goods and shows it, when it exists and was still locked.
void UnlockSticker(std::int32_t stickerId);

}  // namespace goods_purchase
