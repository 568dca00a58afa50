message(FATAL_ERROR "GoogleTest was not found when this build was configured, so the unit tests "
                    "were not built. Install libgtest-dev (Debian/Ubuntu) and configure again.")
