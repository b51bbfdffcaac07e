# The pages, their scripts and styles, and the texts they show (translated).
