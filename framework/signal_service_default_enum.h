/*
 * Names seven signals with fixed values from 0 to 6.
 */
#pragma once

enum class SignalServiceDefaultEnum {
  CONTINUE = 0,
  PAUSE = 1,
  QUIT = 2,
  PRESSED = 3,
  RELEASED = 4,
  ACTIVATED = 5,
  DEACTIVATED = 6,
};
