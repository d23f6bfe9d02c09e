# The settings store and the Options dialog (library tavik_options) are added here as they are written.
