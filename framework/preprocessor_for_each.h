#pragma once

// LUMORA_FOR_EACH(macro, context, a, b, c) expands to
//   macro(context, a) macro(context, b) macro(context, c)
// for up to 256 arguments (the longest record has under a hundred fields).
// An empty argument list expands to nothing. The expansion re-scans the text
// 256 times, whatever the number of arguments; that costs compile time only.
#define LUMORA_PP_PARENS ()
#define LUMORA_PP_EXPAND(...) LUMORA_PP_EXPAND4(LUMORA_PP_EXPAND4(LUMORA_PP_EXPAND4(LUMORA_PP_EXPAND4(__VA_ARGS__))))
#define LUMORA_PP_EXPAND4(...) LUMORA_PP_EXPAND3(LUMORA_PP_EXPAND3(LUMORA_PP_EXPAND3(LUMORA_PP_EXPAND3(__VA_ARGS__))))
#define LUMORA_PP_EXPAND3(...) LUMORA_PP_EXPAND2(LUMORA_PP_EXPAND2(LUMORA_PP_EXPAND2(LUMORA_PP_EXPAND2(__VA_ARGS__))))
#define LUMORA_PP_EXPAND2(...) LUMORA_PP_EXPAND1(LUMORA_PP_EXPAND1(LUMORA_PP_EXPAND1(LUMORA_PP_EXPAND1(__VA_ARGS__))))
#define LUMORA_PP_EXPAND1(...) __VA_ARGS__

#define LUMORA_FOR_EACH(macro, context, ...) \
  __VA_OPT__(LUMORA_PP_EXPAND(LUMORA_PP_FOR_EACH_HELPER(macro, context, __VA_ARGS__)))
#define LUMORA_PP_FOR_EACH_HELPER(macro, context, first, ...) \
  macro(context, first) __VA_OPT__(LUMORA_PP_FOR_EACH_AGAIN LUMORA_PP_PARENS(macro, context, __VA_ARGS__))
#define LUMORA_PP_FOR_EACH_AGAIN() LUMORA_PP_FOR_EACH_HELPER
