// A file of every system that reaches for Windows itself.
#include <windows.h>
