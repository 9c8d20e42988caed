// Registers every class of the program in the class registry, by full name.
#pragma once

void registerAppClasses();
