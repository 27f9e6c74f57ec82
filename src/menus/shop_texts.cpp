/*
 * Keeps the texts in arrays, not as pointers to literals, so that they can be written to; each
 * text and its NUL must fit in 40 bytes.
 */
#include "menus/shop_texts.h"

namespace velmora {

char greetings[shopTextCount][shopTextBytes] = {
    "Hi, whats you pleasure?", "Welcome to the Item shop!", "Welcome to the Weapon shop!",
    "May I help you?",         "What can I do for you?",    "What's you business?",
};
char farewells[shopTextCount][shopTextBytes] = {
    "Thank you!",           "Come Again!", "Don't forget to shop restock!", "Good doing business with ya!",
    "Its been a pleasure!", "Goodbye!",
};

char noRoomText[shopTextBytes] = "You have no room to carry that!";

}  // namespace velmora
