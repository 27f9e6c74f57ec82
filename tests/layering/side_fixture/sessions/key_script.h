// A session header.
#pragma once
