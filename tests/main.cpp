/*
 * Registers all classes before the tests run, since scenes name them.
 */
#include "app/Registration.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    candy::registerAllClasses();
    return RUN_ALL_TESTS();
}
