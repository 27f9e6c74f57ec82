// A front end's own header.
#pragma once
