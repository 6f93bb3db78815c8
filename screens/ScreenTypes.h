#pragma once

// Makes the overlay, back-navigation, toast, settings, store, reward popup and small-widget
// components and the UI animations loadable by name. Safe to call again.
void RegisterScreenTypes();
