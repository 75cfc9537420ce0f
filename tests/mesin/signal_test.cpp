#include <gtest/gtest.h>
#include "mesin/signal.h"
TEST(Signal, Placeholder) {}
