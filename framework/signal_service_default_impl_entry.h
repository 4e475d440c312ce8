#pragma once

// One signal of the enum-keyed signal service; it carries nothing yet.
class SignalServiceDefaultImplEntry {};
