# Hardening and sanitizer options for every target of the project.
