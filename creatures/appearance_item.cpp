/*
 * Compares and copies appearance parts by value, with a missing part dealt with before a field is
 * read.
 */
#include "creatures/appearance_item.h"

std::shared_ptr<AppearanceItem> AppearanceItem::GetCopy() const { return std::make_shared<AppearanceItem>(*this); }

bool AppearanceItemsDiffer(const std::shared_ptr<AppearanceItem>& a, const std::shared_ptr<AppearanceItem>& b) {
  // With at least one side missing, the pointers compare equal only when both are.
  if (!a || !b) return a != b;
  return a->Asset != b->Asset || a->MaterialConfig != b->MaterialConfig || a->Color1 != b->Color1 ||
         a->Color2 != b->Color2 || a->Color3 != b->Color3;
}

std::shared_ptr<AppearanceItem> CopyAppearanceItem(const std::shared_ptr<AppearanceItem>& item) {
  return item ? item->GetCopy() : nullptr;
}
